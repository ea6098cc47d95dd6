#!/usr/bin/env python3
"""Checks the content schema as the generator reads it, and that the generator refuses schemas that break its rules.

    ContentsSchemaTests.py SCHEMA
"""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import ContentsSchemaGenerator as generator  # noqa: E402

SCHEMA_PATH = None


class SchemaTests(unittest.TestCase):
    def setUp(self):
        with open(SCHEMA_PATH, encoding="utf-8") as f:
            self.text = f.read()
        self.types = generator.parse(self.text)
        self.by_name = {t.name: t for t in self.types}

    def test_key_table(self):
        self.assertEqual(187, len(self.types))
        self.assertEqual(list(range(187)), [t.key for t in self.types])
        roots = [t.key for t in self.types if t.base is None]
        self.assertEqual(list(range(164, 187)), roots)

    def test_families(self):
        sizes = {}
        for t in self.types:
            if t.base is not None:
                root = generator.root_of(t, self.by_name).name
                sizes[root] = sizes.get(root, 0) + 1
        self.assertEqual({"RecordKey": 5, "ContentsGroup": 13, "ContentsRecord": 66, "ContentsTable": 80}, sizes)
        # Derived keys are grouped by root: 0-4, 5-17, 18-83, 84-163.
        for first, last, root in ((0, 4, "RecordKey"), (5, 17, "ContentsGroup"), (18, 83, "ContentsRecord"),
                                  (84, 163, "ContentsTable")):
            for t in self.types[first:last + 1]:
                self.assertEqual(root, generator.root_of(t, self.by_name).name, t.name)

    def test_tags_are_unique_and_dense(self):
        expected = {"RecordKey": 5, "ContentsGroup": 13, "ContentsRecord": 66, "ContentsTable": 4,
                    "HeaderedTable": 27, "RecordListTable": 43, "KeyedTable": 6}
        for name, count in expected.items():
            tags = [s.tag for s in self.by_name[name].subtypes]
            first = 3 if name == "HeaderedTable" else 1
            self.assertEqual(list(range(first, first + count)), sorted(tags), name)

    def test_value_types(self):
        self.assertEqual(["ColorValue", "StoredMasterData", "StoredTableEntry"],
                         sorted(t.name for t in self.types if t.is_struct))

    def test_broken_schemas_are_refused(self):
        cases = [
            ("a tag used twice", "type 0 PairKey : RecordKey 3", "type 0 PairKey : RecordKey 1"),
            ("keys out of order", "type 1 NameKey : RecordKey 2", "type 2 NameKey : RecordKey 2"),
            ("a derived type among the roots", "type 168 FigureSetting", "type 168 FigureSetting : ContentsTable 9"),
            ("an unknown kind", "    1 Rate float", "    1 Rate double"),
            ("field numbers that do not rise", "    2 Value2 byte\ntype 21", "    1 Value2 byte\ntype 21"),
            ("a missing type", "type 186 StoredTableEntry struct\n    1 Category int32\n    2 TypeIndex int32\n"
                               "    3 Data bytes\n", ""),
        ]
        for name, old, new in cases:
            self.assertIn(old, self.text, name)
            with self.assertRaises(generator.SchemaError, msg=name):
                generator.parse(self.text.replace(old, new, 1))


if __name__ == "__main__":
    SCHEMA_PATH = sys.argv.pop(1)
    unittest.main()
