#!/usr/bin/env python3
"""Cross-checks the content serializer against independent Protocol Buffers implementations.

    ContentsPeerTests.py MONO TOOL_EXE PROTOC PROTO_FILE

protoc --decode_raw shows the field tree of each sample the serializer writes; python3-protobuf parses the same bytes
with contents_peer.proto, reads the expected values and writes them again byte for byte; and the serializer reads
python's packed form of repeated numbers back into the records it writes itself.
"""

import importlib
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

MONO = TOOL = PROTOC = PROTO = None
peer = None  # the module protoc generates from contents_peer.proto

DECODED = {
    "headed": """
        1 {
          23 {
            1 {
              16 {
                1: 18446744073709551611
                2: 4000000000
                3: "A\\303\\251"
                4: 300
              }
            }
            1 {
              16 {
                2: 1
              }
            }
          }
          1: 18446744073709551609
          2: "chips/"
        }
        """,
    "list": """
        2 {
          12 {
            1 {
              33 {
                1: 200
                2: 0
                2: 18446744073709551615
                2: 300
              }
            }
          }
        }
        """,
    "keyed": """
        3 {
          4 {
            1 {
              55 {
                1 {
                  1 {
                    1: 18446744073709551614
                  }
                }
                2: ""
              }
            }
            1 {
              55 {
                1 {
                  2 {
                    1: "name"
                  }
                }
                2: "t"
              }
            }
            1 {
              55 {
                1 {
                  5 {
                    1: 1
                    1: 0
                    1: 18446744073709551613
                  }
                }
              }
            }
          }
        }
        """,
    "figure": """
        2 {
          1: 3
          2: "body"
          15: 0xbfc00000
          19: 18446744073709551607
        }
        4 {
          1: 1
          2: 0
          2: 0
          2: 5
          4: 18446744073709551615
        }
        """,
    "palette": """
        1 {
          1: 0x3f800000
          4: 0x3f000000
        }
        1: ""
        2 {
          2: 0x3b54fdf4
          3: 0x7f7fffff
        }
        """,
}


def run(args, data=b""):
    result = subprocess.run(args, input=data, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if result.returncode != 0:
        raise AssertionError("%s failed: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
    return result.stdout


def ours(sample, command="write", data=b""):
    return run([MONO, "--debug", TOOL, command, sample], data)


class DecodeRawTests(unittest.TestCase):
    def test_field_trees(self):
        for sample, expected in DECODED.items():
            with self.subTest(sample=sample):
                decoded = run([PROTOC, "--decode_raw"], ours(sample)).decode()
                self.assertEqual(textwrap.dedent(expected).strip(), decoded.strip())


class PythonPeerTests(unittest.TestCase):
    def parse(self, message_class, sample):
        data = ours(sample)
        message = message_class()
        message.ParseFromString(data)
        again = message.SerializeToString()
        if sample == "headed":
            # A headed table writes its kind before its own stamp and label; python writes fields in number order,
            # so its bytes differ in order only and read back into the same table.
            self.assertEqual(sorted(data), sorted(again))
            self.assertEqual(data, ours(sample, "read", again))
        else:
            self.assertEqual(data, again, sample + " written again by python")
        return message

    def test_headed_table(self):
        table = self.parse(peer.ContentsTable, "headed").headered
        self.assertEqual(-7, table.stamp)
        self.assertEqual("chips/", table.label)
        rows = [row.table100_record for row in table.table100.rows]
        self.assertEqual(2, len(rows))
        self.assertEqual((-5, 4000000000, "A\u00e9", 300), (rows[0].value1, rows[0].id, rows[0].name, rows[0].value4))
        self.assertEqual(1, rows[1].id)
        self.assertFalse(rows[1].HasField("name"))

    def test_list_table(self):
        record = self.parse(peer.ContentsTable, "list").record_list.table213.rows[0].table213_record
        self.assertEqual(200, record.level)
        self.assertEqual([0, -1, 300], list(record.experience))
        self.assertEqual([], list(record.next_experience))

    def test_keyed_table(self):
        rows = [row.text_record for row in self.parse(peer.ContentsTable, "keyed").keyed.text_table.rows]
        self.assertEqual(-2, rows[0].key.number_key.value)
        self.assertTrue(rows[0].HasField("text"))
        self.assertEqual("", rows[0].text)
        self.assertEqual("name", rows[1].key.name_key.value)
        self.assertEqual([1, 0, -3], list(rows[2].key.quint_key.values))
        self.assertFalse(rows[2].HasField("text"))

    def test_figure_and_palette(self):
        figure = self.parse(peer.FigureData, "figure")
        self.assertEqual((3, "body", -1.5, -9), (figure.bodies[0].value1, figure.bodies[0].value2,
                                                 figure.bodies[0].value15, figure.bodies[0].value19))
        self.assertEqual([0, 0, 5], list(figure.colors[0].value2))
        self.assertEqual([-1], list(figure.colors[0].value4))
        palette = self.parse(peer.ColorPalette, "palette")
        self.assertEqual((1.0, 0.5), (palette.palette0[0].a, palette.palette0[0].r))
        self.assertEqual(2, len(palette.palette0))
        self.assertEqual(0.0, palette.palette0[1].a)

    def test_packed_numbers_read_as_written_unpacked(self):
        figure = peer.FigureDataPacked()
        body = figure.bodies.add()
        body.value1, body.value2, body.value15, body.value19 = 3, "body", -1.5, -9
        colors = figure.colors.add()
        colors.value1 = 1
        colors.value2.extend([0, 0, 5])
        colors.value4.extend([-1])
        packed = figure.SerializeToString()
        self.assertNotEqual(ours("figure"), packed)
        self.assertEqual(ours("figure"), ours("figure", "read", packed))

        table = peer.ContentsTablePacked()
        record = table.record_list.table213.rows.add().table213_record
        record.level = 200
        record.experience.extend([0, -1, 300])
        packed = table.SerializeToString()
        self.assertNotEqual(ours("list"), packed)
        self.assertEqual(ours("list"), ours("list", "read", packed))


def main():
    global MONO, TOOL, PROTOC, PROTO, peer
    MONO, TOOL, PROTOC, PROTO = sys.argv[1:5]
    del sys.argv[1:5]
    sys.dont_write_bytecode = True
    with tempfile.TemporaryDirectory() as out:
        folder, name = os.path.split(os.path.abspath(PROTO))
        run([PROTOC, "--proto_path=" + folder, "--python_out=" + out, name])
        sys.path.insert(0, out)
        peer = importlib.import_module(os.path.splitext(name)[0] + "_pb2")
        unittest.main()


if __name__ == "__main__":
    main()
