"""End-to-end checks of the command-line driver: the command line, the
configuration file, the query answers and their exact output lines, and the
exit statuses of bad input. Answers are worked out by hand from the fixtures
in tests/kb (see the comments at the top of each fixture)."""
import argparse
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time
import traceback

USAGE = "\nUsage:\tKerrow <Conf file>  or\n\tKerrow -get-default-options\n\n"
WORKING_TIME = re.compile(rb"^Working time = [0-9.e+-]+ seconds$")

ARGS = None
FAILURES = []


def kb(name):
    return os.path.join(ARGS.source, "tests", "kb", name)


def run(args, cwd, timeout=60):
    return subprocess.run([ARGS.kerrow] + args, cwd=cwd, capture_output=True, timeout=timeout)


def write_conf(work, tbox=None, query=None, tuning=None, tuning_section=True):
    conf = os.path.join(work, "test.conf")
    with open(conf, "wb") as f:
        if tuning_section:
            f.write(b"[Tuning]\n")
            for k, v in (tuning or {}).items():
                f.write(f"{k} = {v}\n".encode("latin-1"))
        f.write(b"[Query]\n")
        if tbox is not None:
            f.write(b"TBox = " + os.path.abspath(tbox).encode() + b"\n")
        for k, v in (query or {}).items():
            f.write(k.encode() + b" = " + (v if isinstance(v, bytes) else v.encode("latin-1")) + b"\n")
    return conf


def run_kb(tbox, query=None, tuning=None, extra_args=(), tuning_section=True, timeout=60):
    """Runs the driver on a knowledge base in a scratch directory; returns
    (process, contents of the files it wrote)."""
    with tempfile.TemporaryDirectory(prefix="kerrow-driver-") as work:
        conf = write_conf(work, tbox, query, tuning, tuning_section)
        proc = run([conf] + list(extra_args), work, timeout)
        files = {}
        for name in os.listdir(work):
            path = os.path.join(work, name)
            if os.path.isfile(path) and name != "test.conf":
                with open(path, "rb") as f:
                    files[name] = f.read()
        return proc, files


def answer_lines(proc):
    """The standard output without the final working-time line, which must be there."""
    lines = proc.stdout.split(b"\n")
    check(lines[-1] == b"", "stdout ends with a line end")
    lines = lines[:-1]
    check(len(lines) >= 1 and WORKING_TIME.match(lines[-1]) is not None,
          f"last stdout line is the working time: {lines[-1:]!r}")
    return lines[:-1]


def check(cond, what):
    if not cond:
        raise AssertionError(what)


def expect_exit(proc, status, stderr_has=None):
    check(proc.returncode == status,
          f"exit status {proc.returncode}, expected {status}; stderr: {proc.stderr[-600:]!r}")
    if stderr_has is not None:
        check(stderr_has in proc.stderr, f"stderr lacks {stderr_has!r}: {proc.stderr[-600:]!r}")


# ---------------------------------------------------------------- command line

def test_usage_on_wrong_argument_count():
    with tempfile.TemporaryDirectory() as work:
        for args in ([], ["a", "b", "c"], ["a", "b", "c", "d"]):
            proc = run(args, work)
            expect_exit(proc, 1)
            check(proc.stderr.endswith(USAGE.encode()), f"usage text for {args}: {proc.stderr!r}")
            check(proc.stdout == b"", "nothing on stdout")
            check(os.listdir(work) == [], "no file written")


def test_default_options():
    with tempfile.TemporaryDirectory() as work:
        proc = run(["-get-default-options"], work)
        expect_exit(proc, 0)
        out = proc.stdout.decode()
        check(out.startswith("[LeveLogger]\n\n;--- Logging file name\n file = reasoning.log\n"), out[:200])
        check("\n[Tuning]\n" in out, "Tuning section")
        # byte-wise name order: upper case first
        names = re.findall(r"^; (\w+) = ", out, re.M)
        expected = ["IAOEFLG", "IAOEFLGsat", "absorptionFlags", "alwaysPreferEquals", "dumpQuery", "memoryLimit",
                    "orSortSat", "orSortSub", "parallelEntryMicros", "threads", "timeout", "useAllNames", "useBackjumping", "useCompletelyDefined",
                    "useDagCache", "useELSaturation", "useLazyBlocking", "usePrecompletion", "useRangeDomain",
                    "useRelevantOnly", "useSemanticBranching"]
        check(names == expected, f"options in name order: {names}")
        check("; useBackjumping = 1\n" in out and "; absorptionFlags = ceSRC\n" in out, "default values")
        check("; timeout = 0\n" in out and "; memoryLimit = 0\n" in out, "no time-out, no memory budget by default")
        check(os.listdir(work) == [], "no file read or written")


# ---------------------------------------------------------------- queries

def test_sat_answers():
    proc, files = run_kb(kb("driver_pets.lisp"), query={"Target": "Animal DogCat Dog *TOP* BOTTOM"})
    expect_exit(proc, 0)
    check(answer_lines(proc) == [
        b"The ' Animal' concept is satisfiable w.r.t. TBox",
        b"The ' DogCat' concept is unsatisfiable w.r.t. TBox",
        b"The ' Dog' concept is satisfiable w.r.t. TBox",
        b"The ' *TOP*' concept is satisfiable w.r.t. TBox",
        b"The ' *BOTTOM*' concept is unsatisfiable w.r.t. TBox",
    ], proc.stdout)
    res = files.get("dl.res", b"")
    check(res.startswith(b"loading time "), "results file starts with the loading time")
    check(re.search(rb"\nWorking time = [0-9.e+-]+ seconds\n$", res) is not None, "results file ends with the working time")


def test_sub_answers():
    proc, _ = run_kb(kb("driver_pets.lisp"), query={"Target": "DogOwner Dog", "Target2": "PetOwner Animal"})
    expect_exit(proc, 0)
    check(answer_lines(proc) == [
        b"The ' DogOwner [=  PetOwner' subsumption does holds w.r.t. TBox",
        b"The ' DogOwner [=  Animal' subsumption does NOT holds w.r.t. TBox",
        b"The ' Dog [=  PetOwner' subsumption does NOT holds w.r.t. TBox",
        b"The ' Dog [=  Animal' subsumption does holds w.r.t. TBox",
    ], proc.stdout)


def test_krss_file_gives_the_same_answers():
    query = {"Target": "DogOwner DogCat Dog", "Target2": "PetOwner Cat"}
    lisp, _ = run_kb(kb("driver_pets.lisp"), query=query)
    krss, _ = run_kb(kb("driver_pets.tkb"), query=query)
    expect_exit(lisp, 0)
    expect_exit(krss, 0)
    check(answer_lines(krss) == answer_lines(lisp), krss.stdout)
    # DogCat is unsatisfiable, so it is subsumed by everything
    check(b"The ' DogCat [=  Cat' subsumption does holds w.r.t. TBox" in krss.stdout, krss.stdout)
    check(b"The ' Dog [=  Cat' subsumption does NOT holds w.r.t. TBox" in krss.stdout, krss.stdout)


def test_unknown_query_name():
    proc, _ = run_kb(kb("driver_pets.lisp"), query={"Target": "Zebra Dog"})
    expect_exit(proc, 0)
    check(answer_lines(proc) == [
        b"Query name Zebra is undefined in TBox",
        b"The ' Dog' concept is satisfiable w.r.t. TBox",
    ], proc.stdout)


def test_only_second_target_is_an_error():
    proc, _ = run_kb(kb("driver_pets.lisp"), query={"Target2": "Dog"})
    expect_exit(proc, 2, b"Query: Incorrect options\n")
    check(b"Loading KB..." in proc.stderr, "the knowledge base was loaded first")


def test_classification_without_target():
    proc, files = run_kb(kb("driver_pets.lisp"))
    expect_exit(proc, 0)
    check(answer_lines(proc) == [], proc.stdout)
    tax = files.get("Taxonomy.log")
    check(tax is not None, f"Taxonomy.log written; files: {sorted(files)}")
    dog = [l for l in tax.split(b"\n") if l.startswith(b'"Dog"')]
    check(len(dog) == 1 and b'"Animal"' in dog[0].split(b"}")[0], f"Dog under Animal: {dog}")
    owner = [l for l in tax.split(b"\n") if l.startswith(b'"DogOwner"')]
    check(len(owner) == 1 and b'"PetOwner"' in owner[0].split(b"}")[0], f"DogOwner under PetOwner: {owner}")
    check(b'"DogCat"' in [l for l in tax.split(b"\n") if l.strip()][-1], "DogCat is with BOTTOM")


def test_progress_report_on_stderr():
    # the whole report after the banner, in order: loading, preparation, classification
    proc, _ = run_kb(kb("driver_pets.lisp"))
    expect_exit(proc, 0)
    seconds = rb"[0-9.e+-]+ seconds"
    report = re.compile(
        rb"\nLoading KB\.\.\. done\nConstructing DAG\.\.\.\nRelevance information collected in " + seconds +
        rb"\nDAG constructed in " + seconds + rb"\nProcessing query\.\.\.   0%(\x08{5}[ 0-9]{3}[0-9]%)*"
        rb" done in " + seconds + rb"\n$")
    check(report.search(proc.stderr) is not None, f"progress report: {proc.stderr!r}")
    check(proc.stderr.endswith(b"\x08\x08\x08\x08\x08 100% done in " + proc.stderr.rsplit(b" done in ", 1)[1]),
          "the indicator reaches 100%")


def test_results_file_argument():
    with tempfile.TemporaryDirectory() as work:
        conf = write_conf(work, kb("driver_pets.lisp"), {"Target": "Dog"})
        out = os.path.join(work, "answers.txt")
        proc = run([conf, out], work)
        expect_exit(proc, 0)
        check(os.path.exists(out) and not os.path.exists(os.path.join(work, "dl.res")), "named results file only")
        with open(out, "rb") as f:
            text = f.read()
        check(text.startswith(b"loading time ") and b"Working time = " in text, text[:200])


def test_missing_tuning_section_uses_defaults():
    proc, _ = run_kb(kb("driver_pets.lisp"), query={"Target": "Dog"}, tuning_section=False)
    expect_exit(proc, 0)
    check(answer_lines(proc) == [b"The ' Dog' concept is satisfiable w.r.t. TBox"], proc.stdout)


def test_tuning_options_are_applied():
    proc, _ = run_kb(kb("driver_pets.lisp"), query={"Target": "DogCat"},
                     tuning={"useSemanticBranching": "off", "useBackjumping": "no"})
    expect_exit(proc, 0)
    check(answer_lines(proc) == [b"The ' DogCat' concept is unsatisfiable w.r.t. TBox"], proc.stdout)
    proc, _ = run_kb(kb("driver_pets.lisp"), query={"Target": "Dog"}, tuning={"absorptionFlags": "xx"})
    expect_exit(proc, 2, b"Incorrect absorption flags given\n")


def taxonomy_vertices(files):
    """The vertex lines of a written Taxonomy.log (the statistics above them may vary)."""
    text = files.get("Taxonomy.log", b"")
    return text[text.find(b"\n\n", text.find(b'"entry" {')) + 2:].splitlines()


def test_threads_option_gives_the_same_taxonomy():
    # pets by hand: Dog, Cat under Animal; DogOwner under PetOwner; DogCat unsatisfiable
    want = [b'"TOP" {0:} {2: "Animal" "PetOwner"}', b'"Animal" {1: "TOP"} {2: "Dog" "Cat"}',
            b'"PetOwner" {1: "TOP"} {1: "DogOwner"}', b'"Dog" {1: "Animal"} {1: "BOTTOM"}',
            b'"Cat" {1: "Animal"} {1: "BOTTOM"}', b'"DogOwner" {1: "PetOwner"} {1: "BOTTOM"}',
            b'("BOTTOM"="DogCat") {3: "Dog" "Cat" "DogOwner"} {0:}']
    for threads in ("1", "4", "0"):
        proc, files = run_kb(kb("driver_pets.lisp"), tuning={"threads": threads})
        expect_exit(proc, 0)
        check(taxonomy_vertices(files) == want, f"threads = {threads}: {taxonomy_vertices(files)!r}")
    # integer options hold no negative numbers
    for text in ("-1", "four"):
        proc, files = run_kb(kb("driver_pets.lisp"), tuning={"threads": text})
        expect_exit(proc, 2, f"option 'threads' cannot take the value '{text}'\n".encode())
        check(b"Cannot fill options value by config file " in proc.stderr, proc.stderr)
        check("dl.res" not in files and "Taxonomy.log" not in files, f"threads = {text}: no results")


def test_inconsistent_kb_is_no_failure():
    proc, files = run_kb(kb("driver_inconsistent.lisp"), query={"Target": "A"})
    expect_exit(proc, 0, b"WARNING: KB is inconsistent. Query is NOT processed\n")
    check(answer_lines(proc) == [], "no query answered")
    check(b"Working time = " in files.get("dl.res", b""), "statistics still written")


# ---------------------------------------------------------------- mends of the front end

def test_latin1_byte_ff_loses_nothing():
    proc, _ = run_kb(kb("driver_latin1.lisp"), query={"Target": b"Stra\xffe Gasse", "Target2": "Weg"})
    expect_exit(proc, 0)
    check(answer_lines(proc) == [
        b"The ' Stra\xffe [=  Weg' subsumption does holds w.r.t. TBox",
        b"The ' Gasse [=  Weg' subsumption does holds w.r.t. TBox",
    ], proc.stdout)


def test_long_names_stay_apart():
    prefix = "P" * 256
    proc, _ = run_kb(kb("driver_long_names.lisp"), query={"Target": prefix + "b", "Target2": "X Y"})
    expect_exit(proc, 0)
    check(answer_lines(proc) == [
        f"The ' {prefix}b [=  X' subsumption does holds w.r.t. TBox".encode(),
        f"The ' {prefix}b [=  Y' subsumption does NOT holds w.r.t. TBox".encode(),
    ], proc.stdout)
    check(b"restricted" not in proc.stderr, "no length message")


# ---------------------------------------------------------------- bad input

def test_syntax_errors():
    cases = [
        ("driver_syntax_error.lisp", b"\nError at input line 3: Unrecognised command\n"),
        ("driver_negative_card.lisp", b"\nError at input line 3: negative cardinality in number restriction\n"),
        ("driver_unclosed.lisp", b"\nError at input line 3: quoted name is not closed before the end of input\n"),
    ]
    for name, message in cases:
        proc, _ = run_kb(kb(name), query={"Target": "A"})
        expect_exit(proc, 1, message)
        check(proc.stdout == b"", f"no answers for {name}")


def test_non_regular_role_inclusions_name_their_lines():
    # r in the middle of a chain implying r is refused whatever else is told; a chain implying
    # r through t and one implying t through r make r and t depend on each other
    cases = [
        (b"(defprimrole r)\n(defprimrole s)\n(defprimrole t)\n(implies_r (t r t) r)\n",
         b"\nNon-regular role inclusions: a chain implying role 'r' uses it in an inner position"
         b" (told at input line 4)\n"),
        (b"(defprimrole r)\n(defprimrole s)\n(defprimrole t)\n(implies_r s r)\n(implies_r (t r t) r)\n"
         b"(implies_r (r t) t)\n",
         b"\nNon-regular role inclusions: roles 'r', 't' depend on each other through sub-roles and chains"
         b" (told at input lines 5, 6)\n"),
    ]
    with tempfile.TemporaryDirectory() as work:
        for text, message in cases:
            path = os.path.join(work, "roles.lisp")
            with open(path, "wb") as f:
                f.write(text)
            proc = run([write_conf(work, path, query={"Target": "TOP"})], work)
            expect_exit(proc, 2, message)
            check(not os.path.exists(os.path.join(work, "dl.res")), "no results of a failed run")


def test_configuration_errors():
    with tempfile.TemporaryDirectory() as work:
        missing = os.path.join(work, "no-such.conf")
        proc = run([missing], work)
        expect_exit(proc, 2, f"Cannot load Config file {missing}: No such file or directory\n".encode())
        proc = run([kb("driver_bad_syntax.conf")], work)
        expect_exit(proc, 2, b"Cannot load Config file " + kb("driver_bad_syntax.conf").encode() + b":")
        proc = run([work], work)
        expect_exit(proc, 2, f"Cannot load Config file {work}: it is a directory\n".encode())
        proc = run([kb("driver_no_tbox.conf")], work)
        expect_exit(proc, 2, b"Config: no TBox file defined\n")
        proc = run([kb("driver_bad_tuning.conf")], work)
        expect_exit(proc, 2, b"Cannot fill options value by config file " + kb("driver_bad_tuning.conf").encode()
                    + b":3: option 'useBackjumping' cannot take the value 'maybe'\n")
    proc, _ = run_kb(os.path.join(ARGS.source, "tests", "kb", "no-such-file.lisp"))
    expect_exit(proc, 2, b"Cannot open input TBox file\n")
    proc, _ = run_kb(os.path.join(ARGS.source, "tests", "kb"))
    expect_exit(proc, 2, b"Cannot open input TBox file\n")
    with tempfile.TemporaryDirectory() as work:
        conf = write_conf(work, kb("driver_pets.lisp"))
        proc = run([conf, os.path.join(work, "no-such-dir", "out.res")], work)
        expect_exit(proc, 2, b"Cannot open output file: Cannot write ")


def conf_text(work, text):
    conf = os.path.join(work, "raw.conf")
    with open(conf, "wb") as f:
        f.write(text)
    return conf


def test_configuration_is_read_as_users_write_it():
    pets = kb("driver_pets.lisp").encode()
    with tempfile.TemporaryDirectory() as work:
        # CR LF line ends, a blank after a header and a long comment line are fine
        conf = conf_text(work, b"[Tuning] \r\n; " + b"x" * 5000 + b"\r\nuseSemanticBranching = 1\r\n"
                         b"[Query]\r\nTBox = " + pets + b"\r\n")
        expect_exit(run([conf], work), 0)
        os.remove(os.path.join(work, "dl.res"))
        cases = [
            (b"[Tuning]\nuseSemanticBrunching = 1\n[Query]\nTBox = " + pets + b"\n",
             b"raw.conf:2: unknown option 'useSemanticBrunching' in [Tuning]\n"),
            (b"[Query]\nTBox = " + pets + b"\nTraget = A\n", b"raw.conf:3: unknown key 'Traget' in [Query]\n"),
            (b"[Query]\nTBox = " + pets + b"\x00.bak\n", b"raw.conf:2: the TBox file name in [Query] contains a NUL byte\n"),
            (b"[Query]\nTBox = " + pets + b"\nnoequals\n",
             b":3: a key line has the form 'name = value', with a name and a value\n"),
            (b"[Query]\nTBox = " + pets + b"\nTarget = |Dog\n",
             b"raw.conf:3: in Target of [Query]: quoted name is not closed before the end of input\n"),
            (b"[Query]\nTBox = " + pets + b"\nTarget = Dog\nTarget2 = Cat |Dog\n",
             b"raw.conf:4: in Target2 of [Query]: quoted name is not closed before the end of input\n"),
            (b"[Query]\nTBox = " + pets + b"\nTimeout = soon\n",
             b"raw.conf:3: Timeout in [Query] must be a number of seconds, not 'soon'\n"),
        ]
        for text, message in cases:
            proc = run([conf_text(work, text)], work)
            expect_exit(proc, 2, message)
            check(not os.path.exists(os.path.join(work, "dl.res")), f"no results file after {message!r}")


def test_results_are_complete_or_absent():
    with tempfile.TemporaryDirectory() as work:
        conf = write_conf(work, kb("driver_pets.lisp"))
        # a stale taxonomy of an earlier run goes; one that cannot be written is an error
        with open(os.path.join(work, "Taxonomy.log"), "w") as f:
            f.write("stale")
        proc = run([conf, os.path.join(work, "bad", "x.res")], work)
        expect_exit(proc, 2)
        os.remove(os.path.join(work, "Taxonomy.log"))
        os.mkdir(os.path.join(work, "Taxonomy.log"))
        proc = run([conf], work)
        expect_exit(proc, 2, b"\nCannot write 'Taxonomy.log': it is a directory\n")
        check(not os.path.exists(os.path.join(work, "dl.res")), "no results of a failed run")
        check(not [f for f in os.listdir(work) if ".tmp-" in f], "no temporary files left")


def test_timeouts_and_signals_stop_the_run():
    with tempfile.TemporaryDirectory() as work:
        slow = kb("driver_pigeons.lisp")
        conf = write_conf(work, slow, query={"Target": "Q", "Timeout": "1"})
        start = time.monotonic()
        proc = run([conf], work)
        expect_exit(proc, 3, b"time-out: the time given by Timeout in [Query] ran out\n")
        check(time.monotonic() - start < 15, "the time-out stops the run")
        conf = write_conf(work, slow, query={"Target": "Q"})
        for sig, status, message in [(signal.SIGINT, 130, b"interrupted (SIGINT)"),
                                     (signal.SIGTERM, 143, b"terminated (SIGTERM)")]:
            child = subprocess.Popen([ARGS.kerrow, conf], cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            time.sleep(1)
            child.send_signal(sig)
            out, err = child.communicate(timeout=30)
            check(child.returncode == status, f"exit status {child.returncode} after {sig}")
            check(message in err, f"stderr lacks {message!r}: {err[-300:]!r}")
            check(not os.path.exists(os.path.join(work, "dl.res")), "no results of a stopped run")
            check(not [f for f in os.listdir(work) if ".tmp-" in f], "no temporary files left")


def test_deadlines_stop_the_reasoning_call():
    # the kernel stops the call soon after its deadline; the run says which time ran out
    cases = [({"Timeout": "0.3"}, None, b"Kerrow: time-out: the time given by Timeout in [Query] ran out\n"),
             ({}, {"timeout": "300"}, b"Kerrow: time-out: a reasoning call ran past the timeout option in [Tuning]\n"),
             ({"Timeout": "0.3"}, {"threads": "8"}, b"Kerrow: time-out: the time given by Timeout in [Query] ran out\n")]
    with tempfile.TemporaryDirectory() as work:
        for query, tuning, message in cases:
            conf = write_conf(work, kb("driver_pigeons.lisp"), query=dict(query, Target="Q"), tuning=tuning)
            start = time.monotonic()
            proc = run([conf], work)
            took = time.monotonic() - start
            expect_exit(proc, 3, message)
            check(took < 5, f"stopped after {took:.1f} s")
            check(proc.stderr.count(b"time-out") == 1, f"one message: {proc.stderr[-300:]!r}")
            check(proc.stdout == b"", "no answer")
            # the role taxonomy of preprocessing is complete; no result of the stopped call is there
            check(set(os.listdir(work)) - {"Taxonomy.Roles"} == {"test.conf"},
                  f"no results of a stopped run: {os.listdir(work)}")


def deep_definitions_lisp(n):
    """deep definitions and general axioms whose absorption unfolds them: seconds of
    preprocessing before the first test"""
    lines = ["(defprimrole r)", "(defprimrole s)", "(defprimconcept C0)", "(defprimconcept C1)"]
    lines += [f"(defconcept C{i} (and C{i - 1} (some r C{i - 2}) (all s C{i // 2})))" for i in range(2, n)]
    lines += [f"(implies (and (some s C{i}) C{i * 7 % n}) (some r C{i * 13 % n}))" for i in range(0, n, 3)]
    return "\n".join(lines + ["(defprimconcept A)", "(defconcept Q (and A (not A)))", ""])


def test_a_deadline_stops_preprocessing():
    # the [Tuning] time-out of a call runs out while the knowledge base is preprocessed
    with tempfile.TemporaryDirectory() as work:
        deep = os.path.join(work, "deep.lisp")
        with open(deep, "w") as f:
            f.write(deep_definitions_lisp(3000))
        conf = write_conf(work, deep, query={"Target": "Q"}, tuning={"timeout": "300"})
        proc = run([conf], work)
        expect_exit(proc, 3, b"Kerrow: time-out: a reasoning call ran past the timeout option in [Tuning]\n")
        # the time of preprocessing is reported once it is done
        check(b"Constructing DAG..." in proc.stderr and b"DAG constructed" not in proc.stderr,
              f"stopped in preprocessing: {proc.stderr[-300:]!r}")
        check(not os.path.exists(os.path.join(work, "dl.res")), "no results of a stopped run")


def test_out_of_memory_names_the_phase():
    # the address-space limit cannot work beside AddressSanitizer's shadow memory
    if "ASAN_OPTIONS" in os.environ:
        print("skip test_out_of_memory_names_the_phase: not under AddressSanitizer")
        return
    big = kb("driver_memory.lisp")
    with tempfile.TemporaryDirectory() as work:
        abox = os.path.join(work, "abox.lisp")
        with open(big, "rb") as f, open(abox, "wb") as g:
            g.write(f.read() + b"(instance a Big)\n")
        cases = [(big, {"Target": "Big"}, b"testing satisfiability"),
                 (big, {}, b"classifying"),
                 (abox, {}, b"checking consistency")]
        for tbox, query, phase in cases:
            conf = write_conf(work, tbox, query=query)
            proc = subprocess.run(["/bin/sh", "-c", 'ulimit -v 300000 && exec "$0" "$1"', ARGS.kerrow, conf],
                                  cwd=work, capture_output=True, timeout=120)
            expect_exit(proc, 4, b"\nKerrow: out of memory while " + phase + b"\n")
            check(b"std::bad_alloc" not in proc.stderr, "no bare bad_alloc")
            check(set(os.listdir(work)) - {"Taxonomy.Roles"} == {"abox.lisp", "test.conf"},
                  f"no results of a failed run: {os.listdir(work)}")


def hostile_inputs():
    rng = random.Random(1998)
    yield "deep nesting", b"(implies A " + b"(not " * 20000 + b"B" + b")" * 20001
    yield "deep role nesting", b"(implies A (some " + b"(inv " * 20000
    yield "open brackets", b"(" * 20000
    yield "close brackets", b")" * 20000
    yield "unclosed quote", b"(implies |A B C"
    yield "empty", b""
    yield "nul bytes", b"(implies A\x00 B\x00)"
    for i in range(8):
        yield f"random bytes {i}", bytes(rng.randrange(256) for _ in range(rng.randrange(1, 4000)))
    alphabet = [b"(", b")", b" ", b"|", b";", b"\n", b"and", b"some", b"at-least", b"-1", b"2", b"A", b"R",
                b"implies", b"defprimrole", b":parents", b"number", b"gt", b"one-of", b"EXACTLY", b"inv"]
    for i in range(8):
        yield f"random tokens {i}", b" ".join(rng.choice(alphabet) for _ in range(rng.randrange(1, 400)))


def test_hostile_input_never_crashes():
    with tempfile.TemporaryDirectory() as work:
        for label, data in hostile_inputs():
            path = os.path.join(work, "hostile.lisp")
            with open(path, "wb") as f:
                f.write(data)
            try:
                proc, _ = run_kb(path, query={"Target": "A"}, timeout=60)
            except subprocess.TimeoutExpired:
                raise AssertionError(f"{label}: the driver hangs")
            check(proc.returncode in (0, 1, 2), f"{label}: exit status {proc.returncode}; stderr {proc.stderr[-400:]!r}")
            check(b"AddressSanitizer" not in proc.stderr and b"runtime error" not in proc.stderr,
                  f"{label}: sanitizer report")
            if label.startswith("deep"):
                expect_exit(proc, 1, b"expression nested too deeply")


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument("--kerrow", required=True)
    p.add_argument("--source", required=True)
    p.add_argument("--corpus", required=False)
    p.add_argument("only", nargs="*")
    ARGS = p.parse_args()
    ARGS.kerrow = os.path.abspath(ARGS.kerrow)
    ARGS.source = os.path.abspath(ARGS.source)
    tests = [(n, f) for n, f in sorted(globals().items()) if n.startswith("test_") and callable(f)]
    for name, fn in tests:
        if ARGS.only and name not in ARGS.only:
            continue
        try:
            fn()
            print(f"ok   {name}")
        except Exception:
            FAILURES.append(name)
            print(f"FAIL {name}\n{traceback.format_exc()}")
    print(f"{len(FAILURES)} failed" if FAILURES else "all passed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
