#!/usr/bin/env python3
"""Counts the rows in which two tables (CSV of libration-cli table) differ, and the largest
difference of any numeric column, with the row and column where it occurs.

usage: table_diff.py A.csv B.csv
Exit status 0 whatever the count (a report, not a test); 2 if the files' shapes differ."""
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rows = differing = 0
    largest = (0.0, None, None)
    columns = {}
    with open(sys.argv[1]) as a, open(sys.argv[2]) as b:
        header = a.readline()
        if header != b.readline():
            print("the headers differ")
            sys.exit(2)
        names = header.rstrip("\n").split(",")
        for la, lb in zip(a, b):
            rows += 1
            if la == lb:
                continue
            differing += 1
            fa, fb = la.rstrip("\n").split(","), lb.rstrip("\n").split(",")
            if len(fa) != len(fb):
                print("row %d: the number of columns differs" % rows)
                sys.exit(2)
            for k, (x, y) in enumerate(zip(fa, fb)):
                if x == y:
                    continue
                columns[names[k]] = columns.get(names[k], 0) + 1
                try:
                    d = abs(float(x) - float(y))
                except ValueError:
                    d = float("inf")
                if d > largest[0]:
                    largest = (d, rows, names[k])
        if a.readline() or b.readline():
            print("the files have different numbers of rows")
            sys.exit(2)
    print("%d rows, %d differ (%.2g of the rows); largest difference %g (row %s, %s)" %
          (rows, differing, differing / max(rows, 1), largest[0], largest[1], largest[2]))
    for name, count in sorted(columns.items(), key=lambda c: -c[1]):
        print("  %s: %d" % (name, count))


main()
