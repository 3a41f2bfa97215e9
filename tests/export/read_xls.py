#!/usr/bin/python3
# Prints every cell of the first sheet of an XLS file as "row<TAB>column<TAB>value",
# as a real spreadsheet reader sees it.
import os
import sys

import xlrd

# A bare worksheet has no CODEPAGE record; xlrd says so on its log, which is stdout by default.
with open(os.devnull, "w") as quiet:
    book = xlrd.open_workbook(sys.argv[1], logfile=quiet)
sheet = book.sheet_by_index(0)
for row in range(sheet.nrows):
    for col in range(sheet.ncols):
        cell = sheet.cell(row, col)
        if cell.ctype != xlrd.XL_CELL_EMPTY:
            print(f"{row}\t{col}\t{cell.value}")
