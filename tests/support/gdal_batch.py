"""The loop of a test's batch script (tests/support/gdal_batch.h): many
questions to GDAL answered by one process, all at once or one by one.  Each line of standard input is
a request, its fields separated by tabs; `answer(fields)` gives its text.
Every answer is followed by a line "@@end <n>" (n: 0 done, 1 failed, the
text then saying why)."""
import sys


def serve(answer):
    for line in sys.stdin:
        fields = line.rstrip("\n").split("\t")
        try:
            text, rc = answer(fields), 0
        except Exception as e:  # the failure is the answer
            text, rc = str(e) + "\n", 1
        sys.stdout.write(text + "@@end %d\n" % rc)
        sys.stdout.flush()  # a session waits for each answer
