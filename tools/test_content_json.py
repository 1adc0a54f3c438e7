#!/usr/bin/env python3
"""The tools' content writer: rounding, layout that reads back to the same text, and the mark that
tells a generated scene from one edited since."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import content_json  # noqa: E402


class ContentJson(unittest.TestCase):
    def test_written_text_reads_back_to_the_same_text(self):
        data = {"name": "A", "objects": [{"name": "B", "position": [0.1 + 0.2, 1e-7, -0.0],
                                          "components": [{"type": "C", "size": 2.00004}]}]}
        text = content_json.dumps(data)
        self.assertIn('"position": [0.3, 0.0000001, 0]', text)
        self.assertIn('"size": 2}', text)
        self.assertEqual(content_json.dumps(json.loads(text)), text)

    def test_an_edit_after_generation_shows(self):
        scene = content_json.marked({"name": "A", "objects": [{"name": "B", "layer": 3}]}, "tool")
        self.assertEqual(list(scene), ["name", "generated", "objects"])
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "A.json")
            content_json.write(path, scene)
            self.assertFalse(content_json.edited_since_generated(path))
            scene["objects"][0]["layer"] = 4
            content_json.write(path, scene)
            self.assertTrue(content_json.edited_since_generated(path))
            # No mark (a file made by hand from the start), or no file: not an edit of generated
            # content.
            del scene["generated"]
            content_json.write(path, scene)
            self.assertFalse(content_json.edited_since_generated(path))
            self.assertFalse(content_json.edited_since_generated(os.path.join(d, "none.json")))


if __name__ == "__main__":
    unittest.main()
