using System;
using System.IO;

namespace ProtoBuf.Meta
{
    // A set of types that can be written and read as Protocol Buffers messages. A model derived from this class
    // gives each of its types a key (GetKeyImpl) and writes and reads a value by key; the stream entry points look
    // the key up once and hand the whole message to those operations.
    public abstract class TypeModel
    {
        // The key of `type`, or -1 when the model does not know it.
        public int GetKey(Type type)
        {
            return GetKeyImpl(type);
        }

        protected abstract int GetKeyImpl(Type type);

        protected internal abstract void Serialize(int key, object value, ProtoWriter writer);

        protected internal abstract object Deserialize(int key, object value, ProtoReader reader);

        // Writes `value` as one message to `destination`.
        public void Serialize(Stream destination, object value)
        {
            if (value == null)
                throw new ArgumentNullException("value");
            int key = KeyOf(value.GetType());
            using (var writer = new ProtoWriter(destination, this))
            {
                Serialize(key, value, writer);
                writer.Close();
            }
        }

        // Reads one message (the rest of `source`) as `type`, into `value` when it is given, and returns the result:
        // `value` itself, a new object, or an object of the type further down the family that the data names.
        public object Deserialize(Stream source, object value, Type type)
        {
            if (type == null)
            {
                if (value == null)
                    throw new ArgumentNullException("type");
                type = value.GetType();
            }
            int key = KeyOf(type);
            using (var reader = new ProtoReader(source, this))
                return Deserialize(key, value, reader);
        }

        // Fails with the unexpected-subtype error unless `actual` is exactly `expected`.
        public static void ThrowUnexpectedSubtype(Type expected, Type actual)
        {
            if (expected != actual)
                throw new InvalidOperationException("Unexpected sub-type: " + (actual == null ? "null" : actual.FullName));
        }

        internal void SerializeCore(int key, object value, ProtoWriter writer)
        {
            Serialize(key, value, writer);
        }

        internal object DeserializeCore(int key, object value, ProtoReader reader)
        {
            return Deserialize(key, value, reader);
        }

        int KeyOf(Type type)
        {
            int key = GetKey(type);
            if (key < 0)
                throw new InvalidOperationException("Type is not expected, and no contract can be inferred: " +
                                                    type.FullName);
            return key;
        }
    }
}
