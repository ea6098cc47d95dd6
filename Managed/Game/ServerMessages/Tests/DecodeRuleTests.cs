using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using Krel.Common.O.Friend;
using Krel.Common.O.Response;
using NUnit.Framework;
using static CommTests.TestSupport;
using K = ProtocolKeys;

namespace CommTests
{
    [TestFixture]
    public class DecodeRuleTests
    {
        // Conversion, value (with its unpacked kind), expected result; null expects a failure.
        static readonly object[] s_Conversions =
        {
            new object[] { "ToByte", 300, (byte)44 },
            new object[] { "ToByte", 300u, (byte)44 },
            new object[] { "ToByte", 300L, null },
            new object[] { "ToInt16", 65535u, (short)-1 },
            new object[] { "ToInt16", 200u, (short)200 },
            new object[] { "ToInt16", 40000, (short)-25536 },
            new object[] { "ToInt16", 1UL, null },
            new object[] { "ToUInt16", -1, (ushort)65535 },
            new object[] { "ToUInt16", 2L, null },
            new object[] { "ToInt32", 4294967295u, -1 },
            new object[] { "ToInt32", 5L, null },
            new object[] { "ToInt32", 1.0, null },
            new object[] { "ToInt32", 1.0f, null },
            new object[] { "ToInt32", true, null },
            new object[] { "ToInt32", "1", null },
            new object[] { "ToInt32", List(), null },
            new object[] { "ToInt32", null, null },
            new object[] { "ToUInt32", -1, 4294967295u },
            new object[] { "ToUInt32", 7UL, null },
            new object[] { "ToInt64", -1, -1L },
            new object[] { "ToInt64", 4294967295u, 4294967295L },
            new object[] { "ToInt64", ulong.MaxValue, -1L },
            new object[] { "ToInt64", 2.0f, null },
            new object[] { "ToUInt64", -1, ulong.MaxValue },
            new object[] { "ToUInt64", -1L, ulong.MaxValue },
            new object[] { "ToUInt64", 3000000000u, 3000000000UL },
            new object[] { "ToUInt64", 2.0, null },
        };

        [TestCaseSource("s_Conversions")]
        public void Conversions(string conversion, object value, object expected)
        {
            Func<object> convert = () => typeof(ValueConverter).GetMethod(conversion).Invoke(null, new[] { value });
            if (expected == null)
            {
                var error = Assert.Catch<System.Reflection.TargetInvocationException>(() => convert()).InnerException;
                Assert.AreEqual(typeof(Exception), error.GetType());
                return;
            }
            Assert.AreEqual(expected, convert());
        }

        // Field kinds as records read them: a map and the failure it must give.
        static readonly object[] s_FieldFailures =
        {
            new object[] { typeof(ItemParam), Map(K.K1, 1.5), typeof(Exception) },                 // float in a 64-bit field
            new object[] { typeof(AddQoCharaResponse), Map(K.K1, 5L), typeof(Exception) },         // int 64 in a 32-bit field
            new object[] { typeof(TimedEntryParam), Map(K.K3, 1.5), typeof(InvalidCastException) }, // float 64 in a float field
            new object[] { typeof(TimedEntryParam), Map(K.K3, 2), typeof(InvalidCastException) },   // integer in a float field
            new object[] { typeof(FriendInfoParam), Map(K.K15, 1), typeof(InvalidCastException) },  // 1 in a bool field
            new object[] { typeof(ItemParam), Map(K.K4, 7), typeof(InvalidCastException) },         // integer in a text field
            new object[] { typeof(TimedEntryParam), Map(K.K4, -1), typeof(ArgumentOutOfRangeException) },
            new object[] { typeof(TimedEntryParam), Map(K.K4, long.MaxValue), typeof(ArgumentOutOfRangeException) },
            new object[] { typeof(ItemListResponse), Map(K.K1, 5), typeof(InvalidCastException) },  // a list field
            new object[] { typeof(GetShipListResponse), Map(K.K1, Map()), typeof(InvalidCastException) },
            new object[] { typeof(ItemKind19Param), Map(K.K1, List(1, null)), typeof(Exception) },
            new object[] { typeof(QuestParam), Map(K.K23, List(1, "x")), typeof(Exception) },
            new object[] { typeof(ItemPeriodParam), Map(K.K5, 3), typeof(InvalidCastException) },
            new object[] { typeof(ItemParam), Map(K.K32, Map()), typeof(KeyNotFoundException) },  // no discriminator
            new object[] { typeof(ItemParam), Map(K.K32, Map(), K.K63, 3), typeof(InvalidCastException) },
            new object[] { typeof(RaidEventItemParam), Map(K.K1, Map()), typeof(KeyNotFoundException) },
            new object[] { typeof(FriendInfoParam), Map(K.K6, Map(), K.K54, "x"), typeof(KeyNotFoundException) },
            new object[] { typeof(ResponseHeader), Map(K.K4, 1L), typeof(Exception) },
            new object[] { typeof(QoLoginResponse), Map(K.K3, 1), typeof(InvalidCastException) },
        };

        [TestCaseSource("s_FieldFailures")]
        public void WrongKindsFailTheWholeRecord(Type type, Dictionary<string, object> map, Type failure)
        {
            Exception error = Assert.Catch(() => Decode(type, map));
            Assert.AreEqual(failure, error.GetType(), error.ToString());
        }

        [Test]
        public void AbsentAndNilLeaveDefaults()
        {
            foreach (var map in new[] { null, Map(), Map(K.K1, null, K.K3, null, K.K13, null, K.K18, null) })
            {
                var info = CharaInfoParam.FromDictionary(map);
                Assert.AreEqual(0, info.Long1);
                Assert.AreEqual(0, info.List3.Count);
                Assert.AreEqual(0, info.List13.Count);
                Assert.AreEqual(0UL, info.Words4.ULong10);
                Assert.IsNull(info.List18);
            }
            Assert.IsNull(ItemListResponse.FromDictionary(Map()).Items);
            Assert.AreEqual(0, ItemListResponse.FromDictionary(Map(K.K1, List())).Items.Count);
            Assert.IsNull(ItemKind19Param.FromDictionary(Map()).IntArray1);
            Assert.AreEqual(new[] { 1, 2, 3 }, ItemKind19Param.FromDictionary(Map(K.K1, List(1, 2u, 3))).IntArray1);
            Assert.AreEqual(new byte[] { 1, 2, 44 }, QuestParam.FromDictionary(Map(K.K23, List(1, 2, 300))).Bytes);
            Assert.AreEqual(new DateTime(1, 1, 1), Krel.Common.O.Mail.MailListParam.FromDictionary(Map(K.K9, 0)).Time9);
        }

        [Test]
        public void ListElementsAndRecordValuesThatAreNoMapsGiveDefaultRecords()
        {
            var item = Map(K.K1, 9);
            var list = ItemListResponse.FromDictionary(Map(K.K1, List(null, item, 5, "x"))).Items;
            Assert.AreEqual(4, list.Count);
            Assert.AreEqual(0, list[0].UniqueId);
            Assert.AreEqual(9, list[1].UniqueId);
            Assert.AreEqual(0, list[2].UniqueId);

            var cancel = CancelUrgentQuestOrderResponse.FromDictionary(Map(K.K2, 5));
            Assert.IsNotNull(cancel.Settlement);
            Assert.IsNull(CancelUrgentQuestOrderResponse.FromDictionary(Map(K.K2, null)).Settlement);
            Assert.IsNotNull(FriendInfoParam.FromDictionary(Map(K.K3, 7)).Look3);
        }

        [Test]
        public void LookRecordOfNilHasItsNestedRecordsZeroed()
        {
            var look = CharaLookParam.FromDictionary(null);
            var nested = new List<object>();
            foreach (var field in typeof(CharaLookParam).GetFields())
                if (field.FieldType == typeof(UShortTripleParam) || field.FieldType == typeof(ShortTripleParam))
                    nested.Add(field.GetValue(look));
            Assert.AreEqual(23, nested.Count);
            foreach (object record in nested)
            {
                Assert.IsNotNull(record);
                foreach (string line in DumpRecord(record).Skip(1))
                    StringAssert.EndsWith("=0", line);
            }
        }

        [Test]
        public void ItemKeyParts()
        {
            var item = ItemParam.FromDictionary(Map(K.K2, 1125912791875585L));
            Assert.AreEqual(new ushort[] { 1, 2, 3, 4 },
                            new[] { item.GetItemKeyPart(0), item.GetItemKeyPart(1), item.GetItemKeyPart(2), item.GetItemKeyPart(3) });
            Assert.AreEqual(-1L, ItemParam.FromDictionary(Map(K.K1, ulong.MaxValue)).UniqueId);
        }

        static string Key(int n)
        {
            return (string)typeof(ProtocolKeys).GetField("K" + n).GetValue(null);
        }

        [Test]
        public void OneMapAsTheThreeItemClasses()
        {
            var map = new Dictionary<string, object>();
            for (int n = 1; n <= 31; ++n)
                map[Key(n)] = n == 4 || n == 7 ? (object)("t" + n) : n;
            map[K.K32] = Map(K.K1, 5, K.K2, 6);
            map[K.K63] = TypeName("ItemKind20Param");
            var plain = ItemParam.FromDictionary(map);
            var variant = VariantItemParam.FromDictionary(map);
            Assert.IsInstanceOf<ItemKind20Param>(plain.Detail32);
            Assert.AreEqual(DumpRecord(plain).ConvertAll(l => l.Replace("=ItemParam", "=")),
                            DumpRecord(variant).ConvertAll(l => l.Replace("=VariantItemParam", "=")));

            // The extended item reads the same fields two keys further on, after two of its own, and its detail
            // under a discriminator of its own.
            var shifted = Map(K.K1, 101, K.K2, 102, K.K64, map[K.K63]);
            for (int n = 1; n <= 32; ++n)
                shifted[Key(n + 2)] = map[Key(n)];
            var extended = ExtendedItemParam.FromDictionary(shifted);
            Assert.AreEqual(101, extended.Int1);
            Assert.AreEqual(102, extended.Byte2);
            var shared = DumpRecord(extended).FindAll(l => !l.StartsWith(".Int1=") && !l.StartsWith(".Byte2="));
            Assert.AreEqual(DumpRecord(plain).ConvertAll(l => l.Replace("=ItemParam", "=")),
                            shared.ConvertAll(l => l.Replace("=ExtendedItemParam", "=")));
        }

        [Test]
        public void TypeSelectedFields()
        {
            string kind17 = TypeName("ItemKind17Param");
            var chip = ItemParam.FromDictionary(Map(K.K32, Map(K.K10, 1.5f), K.K63, kind17));
            Assert.AreEqual(1.5f, ((ItemKind17Param)chip.Detail32).Float10);
            Assert.IsInstanceOf<ItemKind21Param>(ItemParam.FromDictionary(Map(K.K32, 3, K.K63, TypeName("ItemKind21Param"))).Detail32);
            Assert.IsNull(ItemParam.FromDictionary(Map(K.K32, Map(), K.K63, null)).Detail32);
            Assert.IsNull(ItemParam.FromDictionary(Map(K.K32, Map(), K.K63, kind17.ToLowerInvariant())).Detail32);
            Assert.IsNull(ItemParam.FromDictionary(Map(K.K32, null)).Detail32);  // the discriminator is not looked at
            Assert.IsNull(ItemParam.FromDictionary(Map(K.K63, kind17)).Detail32);
            // The extended item reads its detail under key 34 with a discriminator of its own.
            Assert.IsInstanceOf<ItemKind17Param>(ExtendedItemParam.FromDictionary(Map(K.K34, Map(), K.K64, kind17)).Detail32);

            var raid = RaidEventItemParam.FromDictionary(Map(K.K1, 4, K.K92, K.K56));
            Assert.AreEqual(typeof(VariantItemParam), raid.Item.GetType());
            Assert.IsNull(RaidEventItemParam.FromDictionary(Map(K.K1, Map(), K.K92, "none")).Item);
            var friend = FriendInfoParam.FromDictionary(Map(K.K5, Map(K.K1, 2), K.K54, K.K57, K.K6, Map(), K.K58, K.K55));
            Assert.AreEqual(typeof(ExtendedItemParam), friend.Item5.GetType());
            Assert.AreEqual(typeof(ItemParam), friend.Item6.GetType());
            var group = QuestGroupParam.FromDictionary(Map(K.K11, Map(K.K1, new List<object> { null }, K.K2, 7), K.K60, TypeName("QuestItemListParam")));
            Assert.AreEqual(7u, ((QuestItemListParam)group.ItemSet).UInt2);
            Assert.AreEqual(0, group.Quests.Count);
        }

        static string TypeName(string cls)
        {
            return RecordTests.TypeNames[cls];
        }

        [Test]
        public void SharedTailsAndFriendEntriesReadUnderTheirOwnKeys()
        {
            var map = Map(K.K3, 3, K.K4, 4, K.K5, 5);
            var kind08 = ItemKind08Param.FromDictionary(map);
            Assert.AreEqual(new[] { 3, 4, 5 }, new[] { kind08.Shared1, kind08.Shared2, kind08.Shared3 });
            var kind06 = ItemKind06Param.FromDictionary(map);
            Assert.AreEqual(new[] { 3, 4, 5, 0 }, new[] { kind06.Int3, kind06.Int4, kind06.Int5, kind06.Shared1 });
            var kind18 = ItemKind18Param.FromDictionary(Map(K.K7, 7, K.K9, 9));
            Assert.AreEqual(new[] { 0, 7, 9 }, new[] { kind18.Int6, kind18.Shared1, kind18.Shared3 });

            var entry = Map(K.K1, 100, K.K8, 8, K.K10, 9);
            var request = FriendRequestParam.FromDictionary(entry);
            Assert.AreEqual(100, request.EntryTime.Ticks);
            Assert.AreEqual(8, request.EntryCode2);
            Assert.IsNotNull(request.EntryItem1);
            Assert.IsNull(request.EntryItem2);
            var summary = FriendSummary.FromDictionary(entry);
            Assert.AreEqual(100, summary.EntryTime.Ticks);
            Assert.AreEqual(8, summary.EntryInt);
            Assert.AreEqual(9u, summary.EntryUInt1);
            Assert.IsNull(summary.EntryItem1);
        }

        [Test]
        public void BuilderPicksTheRecordByName()
        {
            var header = Map(K.K1, "0", K.K4, 257, K.K5, -1, K.K6, 4294967295u);
            var body = Map(K.Header, header, K.K1, 3, K.K2, "name", K.K3, 300, K.K4, 4294967295u);
            var login = (LoginResponse)ResponseParser.BuildResponse("Login", body);
            Assert.AreEqual(new object[] { 3, "name", (byte)44, -1 }, new object[] { login.value1, login.text2, login.value3, login.value4 });
            Assert.AreEqual(new byte[] { 1, 255, 255 }, new[] { login.header.resultFlag, login.header.globalFlag5, login.header.forceCodeFlag });
            Assert.AreEqual(DumpRecord(login), DumpRecord(ResponseParser.BuildResponse("LoginAlternate", body)));

            foreach (string name in new[] { null, "NoSuchOperation", "login" })
            {
                Response plain = ResponseParser.BuildResponse(name, body);
                Assert.AreEqual(typeof(Response), plain.GetType());
                Assert.AreEqual("0", plain.header.statusCode);
            }
            var empty = (GetServiceStateResponse)ResponseParser.BuildResponse("GetServiceStateInfo", null);
            Assert.IsNull(empty.header);
            Assert.IsFalse(empty.flag2);
            Assert.IsNotNull(ResponseParser.BuildResponse("Logout", Map(K.Header, 5)).header);
            Assert.IsNull(ResponseParser.BuildResponse("Logout", Map(K.Header, null, K.K1, List())).header);
        }

        // The builder knows every name of the protocol file, each for the class the file lists; the names whose
        // answer is the header alone give the plain Response.
        [Test]
        public void BuilderKnowsEveryOperationOfTheProtocolFile()
        {
            string[][] operations = File.ReadAllLines(FixturePath("operations.fixture")).Select(line => line.Split(' ')).ToArray();
            Assert.AreEqual(146, operations.Length);
            Assert.AreEqual(operations.Select(o => o[0]).ToArray(), ProtocolOperations.Names);
            Assert.AreEqual(146, ResponseParser.OperationCount);
            foreach (string[] operation in operations)
                Assert.AreEqual(operation[1], ResponseParser.BuildResponse(operation[0], null).GetType().FullName, operation[0]);
            Assert.AreEqual(28, operations.Count(o => o[1] == typeof(Response).FullName));
        }

        [Test]
        public void SnsTimeIsComparedByLocalDay()
        {
            var now = new DateTime(2026, 12, 17, 9, 30, 0);
            var sns = SnsResponse.FromDictionary(Map(K.K1, 3, K.K3, new DateTime(2026, 12, 17, 23, 59, 0).Ticks));
            Assert.IsTrue(sns.IsStateThree());
            Assert.IsTrue(sns.IsTimeToday(now));
            Assert.IsFalse(sns.IsTimeToday(now.AddYears(1)));
            Assert.IsFalse(SnsResponse.FromDictionary(Map()).IsTimeToday());
            Assert.Throws<ArgumentOutOfRangeException>(() => SnsResponse.FromDictionary(Map(K.K3, -1)).GetTime());
        }
    }
}
