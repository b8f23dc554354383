# Reads an exported CSV (Python's csv module) or .xlsx workbook (openpyxl)
# and prints it for the test to compare: "#sheet NAME FROZEN" before each
# sheet of a workbook, then one line per row, cells joined by TAB: a number
# as repr(float) (the shortest text of the same double), a text as it is,
# an empty cell as nothing.
import csv
import sys


def cell(value):
    if value is None:
        return ""
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return repr(float(value))
    return str(value)


def main(path):
    out = sys.stdout
    if path.endswith(".csv"):
        with open(path, newline="", encoding="utf-8") as f:
            for n, row in enumerate(csv.reader(f)):
                # The two headings are text; every other cell a number or empty.
                out.write("\t".join(c if n < 2 or c == "" else repr(float(c)) for c in row) + "\n")
        return
    import openpyxl  # a missing openpyxl is a failure, not a skip
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        out.write("#sheet %s %s\n" % (sheet.title, sheet.freeze_panes))
        for row in sheet.iter_rows(values_only=True):
            out.write("\t".join(cell(v) for v in row) + "\n")


main(sys.argv[1])
