"""The layout every content file is written in (the game's editor writes the same, byte for byte:
src/platform/assets/content_writer.cpp):

- numbers rounded to 4 decimals, or to 4 significant digits below 0.1 (0.5999999999999996 is
  0.6, 0.0000123456 is 0.00001235; nothing finer than 12 decimals), written without exponent
  and without trailing zeros; a whole number has no decimal point;
- two spaces a level; a list of 2 to 4 numbers (a vector, a colour) always on one line; a list of
  plain values, or an object whose values are plain values or lists of them, on one line when
  that line stays within 100 columns; everything else one entry a line.
"""
import hashlib
import json
import math

WIDTH = 100


def number(x):
    if isinstance(x, bool):
        return "true" if x else "false"
    if isinstance(x, int):
        return str(x)
    if not math.isfinite(x):
        raise ValueError("content files hold finite numbers, not %r" % x)
    decimals = 4
    if x != 0 and abs(x) < 0.1:
        decimals = min(12, max(4, 3 - math.floor(math.log10(abs(x)))))
    text = "%.*f" % (decimals, x)
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def _plain(v):
    return not isinstance(v, (list, tuple, dict))


def _vector(v):
    return (isinstance(v, (list, tuple)) and 2 <= len(v) <= 4 and
            all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v))


def _flat(v):
    """A list of plain values, or an object of plain values and such lists."""
    if isinstance(v, (list, tuple)):
        return all(_plain(x) for x in v)
    if isinstance(v, dict):
        return all(_plain(x) or (isinstance(x, (list, tuple)) and all(_plain(y) for y in x))
                   for x in v.values())
    return True


def _one_line(v):
    if isinstance(v, dict):
        return "{" + ", ".join("%s: %s" % (json.dumps(k, ensure_ascii=False), _one_line(x))
                               for k, x in v.items()) + "}"
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(_one_line(x) for x in v) + "]"
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    if v is None:
        return "null"
    return number(v)


def _write(v, depth, lead, tail, out):
    """`v` on the line that starts with `lead` at `depth`, followed by `tail` (a comma or "")."""
    pad = "  " * depth
    line = _one_line(v)
    if (_plain(v) or len(v) == 0 or _vector(v) or
            (_flat(v) and len(pad) + len(lead) + len(line) + len(tail) <= WIDTH)):
        out.append(pad + lead + line + tail)
        return
    if isinstance(v, dict):
        out.append(pad + lead + "{")
        items = list(v.items())
        for i, (k, x) in enumerate(items):
            _write(x, depth + 1, json.dumps(k, ensure_ascii=False) + ": ",
                   "," if i + 1 < len(items) else "", out)
        out.append(pad + "}" + tail)
    else:
        out.append(pad + lead + "[")
        for i, x in enumerate(v):
            _write(x, depth + 1, "", "," if i + 1 < len(v) else "", out)
        out.append(pad + "]" + tail)


def dumps(data):
    """The text of a content file holding `data`, ending with a newline."""
    out = []
    _write(data, 0, "", "", out)
    return "\n".join(out) + "\n"


def write(path, data):
    with open(path, "w") as f:
        f.write(dumps(data))


# ---- Which files a tool wrote --------------------------------------------------------------
# A scene written by a tool carries "generated": "<tool> <fingerprint>", the fingerprint being
# the start of the SHA-256 of the rest of the file as the tool wrote it. A file edited since (in
# the game's edit mode, which keeps the key, or by hand) no longer matches its fingerprint: the
# tools then leave it alone unless told to overwrite it, and the generated-files check names it
# instead of failing on it.
MARK = "generated"


def fingerprint(data):
    rest = {k: v for k, v in data.items() if k != MARK}
    return hashlib.sha256(dumps(rest).encode("utf-8")).hexdigest()[:16]


def marked(data, tool):
    """`data` (a scene: "name" first) with the mark of `tool` after its name."""
    out = {}
    for k, v in data.items():
        if k == MARK:
            continue
        out[k] = v
        if k == "name":
            out[MARK] = "%s %s" % (tool, fingerprint(data))
    if MARK not in out:
        out = dict({MARK: "%s %s" % (tool, fingerprint(data))}, **out)
    return out


def edited_since_generated(path):
    """True when the file at `path` carries a tool's mark that its content no longer matches
    (False for a missing file, one without a mark, or one as the tool wrote it)."""
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError):
        return False
    mark = data.get(MARK) if isinstance(data, dict) else None
    if not isinstance(mark, str):
        return False
    return mark.split()[-1] != fingerprint(data)


def read(path):
    with open(path) as f:
        return json.load(f)
