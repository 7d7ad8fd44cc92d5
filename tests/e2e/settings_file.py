"""The settings file as both builds write it: its keys in order, the form's defaults, GBK bytes with CR LF."""

ROWS = range(1, 11)
# (key in the file, the box whose text it holds), in the order a new file lists them.
KEYS = ([(f"{axis}坐标{n}", f"{axis}坐标{n}") for n in ROWS for axis in "XY"]
        + [(f"X坐标延时{n}", f"X坐标延时{n}") for n in ROWS] + [("X坐标延时", "编辑框1")])
FORM_DEFAULTS = {box: "100" if box.startswith("X坐标延时") else "1000" if box == "编辑框1" else "" for _, box in KEYS}
COORDINATE_BOXES = [box for _, box in KEYS[:20]]
DELAY_BOXES = [box for _, box in KEYS[20:30]]


def gbk_lines(*lines):
    """The bytes of a file of these lines, as the program writes them: GBK, CR LF."""
    return "".join(line + "\r\n" for line in lines).encode("gbk")


def table_file(boxes):
    """The bytes of a new settings file saved from boxes ({box: text}; the others hold the form's defaults)."""
    texts = {**FORM_DEFAULTS, **boxes}
    return gbk_lines("[配置1]", *(f"{key}={texts[box]}" for key, box in KEYS))


# A file edited by hand: a comment, another section holding one of our keys, values that are not numbers
# or empty. The program loads only its own section, each value as it stands.
HAND_EDITED_FILE = gbk_lines(
    "; 手写的注释",
    "[其他]",
    "X坐标1=999",
    "[配置1]",
    "X坐标1=11",
    "Y坐标1=22",
    "X坐标延时1=abc",  # not a number: loaded as it is
    "X坐标延时2=",     # present but empty: empties the box
    "X坐标延时=3000",  # the end delay's key
)
HAND_EDITED_LOADED = {**FORM_DEFAULTS, "X坐标1": "11", "Y坐标1": "22", "X坐标延时1": "abc", "X坐标延时2": "",
                      "编辑框1": "3000"}
