"""The settings file as both builds write it: its keys in order, the form's defaults, GBK bytes with CR LF."""

ROWS = range(1, 11)
# (key in the file, the box whose text it holds), in the order a new file lists them.
KEYS = ([(f"{axis}坐标{n}", f"{axis}坐标{n}") for n in ROWS for axis in "XY"]
        + [(f"X坐标延时{n}", f"X坐标延时{n}") for n in ROWS] + [("X坐标延时", "编辑框1")])
FORM_DEFAULTS = {box: "100" if box.startswith("X坐标延时") else "1000" if box == "编辑框1" else "" for _, box in KEYS}


def gbk_lines(*lines):
    """The bytes of a file of these lines, as the program writes them: GBK, CR LF."""
    return "".join(line + "\r\n" for line in lines).encode("gbk")


def table_file(boxes):
    """The bytes of a new settings file saved from boxes ({box: text}; the others hold the form's defaults)."""
    texts = {**FORM_DEFAULTS, **boxes}
    return gbk_lines("[配置1]", *(f"{key}={texts[box]}" for key, box in KEYS))
