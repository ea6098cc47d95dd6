using System;
using System.Collections.Generic;
using System.IO;
using System.Net;
using System.Net.Sockets;
using System.Text;
using System.Threading;

namespace VexilExportTests
{
    // A one-connection-at-a-time HTTP/1.1 server on 127.0.0.1 that records each request and answers with a fixed
    // response chosen by path.
    public sealed class LocalHttpServer : IDisposable
    {
        public sealed class Request
        {
            public string Method;
            public string Path;
            public Dictionary<string, string> Headers = new Dictionary<string, string>();
            public byte[] Body;
        }

        public sealed class Response
        {
            public int Status = 200;
            public string ContentType = "text/plain";
            public byte[] Body = new byte[0];
            // No answer at all: the server waits until the client closes the connection.
            public bool Hold;
        }

        readonly TcpListener m_Listener;
        readonly Thread m_Thread;
        readonly object m_Lock = new object();
        readonly List<Request> m_Requests = new List<Request>();
        readonly Dictionary<string, Response> m_Responses = new Dictionary<string, Response>();
        readonly List<TcpClient> m_Open = new List<TcpClient>();
        volatile bool m_Stopping;
        int m_ClosedByClient;

        public LocalHttpServer()
        {
            m_Listener = new TcpListener(IPAddress.Loopback, 0);
            m_Listener.Start();
            m_Thread = new Thread(Run);
            m_Thread.IsBackground = true;
            m_Thread.Start();
        }

        public int Port
        {
            get { return ((IPEndPoint)m_Listener.LocalEndpoint).Port; }
        }

        public string Url(string path)
        {
            return "http://127.0.0.1:" + Port + path;
        }

        public void Answer(string path, Response response)
        {
            lock (m_Lock)
                m_Responses[path] = response;
        }

        // Held requests whose connection the client closed.
        public int ClosedByClient
        {
            get { return Thread.VolatileRead(ref m_ClosedByClient); }
        }

        public List<Request> Requests
        {
            get
            {
                lock (m_Lock)
                    return new List<Request>(m_Requests);
            }
        }

        void Run()
        {
            while (!m_Stopping)
            {
                TcpClient client;
                try
                {
                    client = m_Listener.AcceptTcpClient();
                }
                catch (Exception)
                {
                    return;
                }
                lock (m_Lock)
                    m_Open.Add(client);
                try
                {
                    Serve(client);
                }
                catch (Exception)
                {
                }
                client.Close();
                lock (m_Lock)
                    m_Open.Remove(client);
            }
        }

        static string ReadLine(Stream stream)
        {
            var bytes = new List<byte>();
            int b;
            while ((b = stream.ReadByte()) != -1)
            {
                if (b == '\n')
                    break;
                if (b != '\r')
                    bytes.Add((byte)b);
            }
            return Encoding.ASCII.GetString(bytes.ToArray());
        }

        void Serve(TcpClient client)
        {
            NetworkStream stream = client.GetStream();
            var request = new Request();
            string[] first = ReadLine(stream).Split(' ');
            request.Method = first[0];
            request.Path = first.Length > 1 ? first[1] : "";
            string line;
            while ((line = ReadLine(stream)).Length > 0)
            {
                int colon = line.IndexOf(':');
                if (colon > 0)
                    request.Headers[line.Substring(0, colon).Trim().ToLowerInvariant()] = line.Substring(colon + 1).Trim();
            }
            int length = 0;
            string lengthText;
            if (request.Headers.TryGetValue("content-length", out lengthText))
                length = int.Parse(lengthText);
            request.Body = new byte[length];
            int read = 0;
            while (read < length)
            {
                int n = stream.Read(request.Body, read, length - read);
                if (n <= 0)
                    break;
                read += n;
            }
            Response response;
            lock (m_Lock)
            {
                m_Requests.Add(request);
                if (!m_Responses.TryGetValue(request.Path, out response))
                    response = new Response { Status = 404, Body = Encoding.ASCII.GetBytes("missing") };
            }
            if (response.Hold)
            {
                var buffer = new byte[256];
                try
                {
                    while (!m_Stopping && stream.Read(buffer, 0, buffer.Length) > 0)
                    {
                    }
                }
                catch (Exception)
                {
                }
                if (!m_Stopping)
                    Interlocked.Increment(ref m_ClosedByClient);
                return;
            }
            string head = "HTTP/1.1 " + response.Status + " " + (response.Status == 200 ? "OK" : "Not Found") + "\r\n" +
                          "Content-Type: " + response.ContentType + "\r\n" +
                          "Content-Length: " + response.Body.Length + "\r\n" +
                          "X-Test: one\r\n" +
                          "Connection: close\r\n\r\n";
            byte[] headBytes = Encoding.ASCII.GetBytes(head);
            stream.Write(headBytes, 0, headBytes.Length);
            stream.Write(response.Body, 0, response.Body.Length);
            stream.Flush();
        }

        public void Dispose()
        {
            m_Stopping = true;
            m_Listener.Stop();
            lock (m_Lock)
                m_Open.ForEach(c => c.Close());
            m_Thread.Join(2000);
        }
    }
}
