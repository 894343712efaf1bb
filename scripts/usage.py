"""Shared by the Python scripts of scripts/, as usage.sh is by the shell ones,
before they draw anything: -h or --help prints the script's docstring (its
usage) and exits 0; a wrong number of arguments, or an option, prints why and
the docstring's "Usage:" line on stderr and exits 2."""
import sys


def arguments(doc, count):
    """The script's `count` arguments, once they are what its usage asks for."""
    words = sys.argv[1:]
    if "-h" in words or "--help" in words:
        print(doc.strip())
        sys.exit(0)
    option = next((word for word in words if word.startswith("-")), None)
    if option is not None or len(words) != count:
        refuse("no option '%s'" % option if option else "takes %d argument(s), not %d" % (count, len(words)), doc)
    return words


def refuse(why, doc):
    usage = next((line.strip() for line in doc.splitlines() if line.strip().startswith("Usage:")), "")
    print("%s: %s\n%s" % (sys.argv[0].split("/")[-1], why, usage), file=sys.stderr)
    sys.exit(2)
