"""The benchmark's table-making code: figures, growth fits, answer records,
Konclude's log verdict, the measuring of a run and the family writers. No
reasoner runs here, and nothing is timed beyond a fraction of a second."""
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))

import answers  # noqa: E402
import gen_families  # noqa: E402
import measure  # noqa: E402
import reasoners  # noqa: E402
import tables  # noqa: E402
import thread_table  # noqa: E402

T = answers.THING


class Figures(unittest.TestCase):
    def test_median_and_ratio(self):
        cases = [([3.0, 1.0, 2.0], 2.0), ([4.0, 1.0, 3.0, 2.0], 2.5), ([None, 5.0], 5.0), ([], None)]
        for values, want in cases:
            self.assertEqual(tables.median(values), want, values)
        for ours, theirs, want in [(1.0, 4.0, 0.25), (None, 1.0, None), (1.0, None, None),
                                   (1.0, 0.0, None)]:
            self.assertEqual(tables.ratio(ours, theirs), want, (ours, theirs))

    def test_growth_exponent_fits_the_last_points(self):
        square = [(n, 0.001 * n * n) for n in (8, 16, 32, 64)]
        self.assertAlmostEqual(tables.growth_exponent(square), 2.0)
        # a flat start (start-up time) before cubic growth: only the last three count
        bent = [(2, 0.1), (4, 0.1), (8, 0.1), (16, 0.8), (32, 6.4), (64, 51.2)]
        self.assertAlmostEqual(tables.growth_exponent(bent), 3.0)
        # all six: log2 sizes 1..6 against log2 times c, c, c, c+3, c+6, c+9
        self.assertAlmostEqual(tables.growth_exponent(bent, last=6), 33 / 17.5)
        for few in ([], [(4, 1.0)], [(4, 0.0), (8, 0.0)], [(4, 1.0), (4, 2.0)]):
            self.assertIsNone(tables.growth_exponent(few), few)

    def test_growth_lower_bound_from_a_timeout(self):
        # 0.01 s at 4, more than 10.24 s at 8: at least a factor 1024 for a doubling
        self.assertAlmostEqual(tables.growth_lower_bound((4, 0.01), 8, 10.24), 10.0)
        self.assertIsNone(tables.growth_lower_bound(None, 8, 10))
        self.assertIsNone(tables.growth_lower_bound((8, 1.0), 8, 10))

    def test_super_linear_flag(self):
        cases = [(2.0, 1.0, True), (2.0, 0.1, True), (1.4, 1.0, False), (2.0, 1.4, False),
                 (None, 1.0, False), (2.0, None, False)]
        for ours, theirs, want in cases:
            self.assertEqual(tables.super_linear_where_peer_linear(ours, theirs), want, (ours, theirs))

    def test_markdown_table(self):
        text = tables.markdown_table(["name", "s"], [["a", "1.000"], ["long name", "-"]])
        self.assertEqual(text.splitlines(), ["| name      |     s |",
                                             "|:----------|------:|",
                                             "| a         | 1.000 |",
                                             "| long name |     - |"])


# a realised taxonomy as the driver prints it: B and C equivalent, D below
# both A and the B/C class, U unsatisfiable, the individual x beside A
TAXONOMY = '''Taxonomy consists of 6 entries
All entries are in format:
"entry" {n: parent_1 ... parent_n} {m: child_1 child_m}

("TOP"="T2") {0:} {2: "A" "B"}
"A" {1: "TOP"} {1: "D"}
("B"="C") {1: "TOP"} {1: "D"}
("x"="X") {1: "A"} {1: "BOTTOM"}
"D" {2: "A" "B"} {1: "BOTTOM"}
("BOTTOM"="U") {2: "D" "x"} {0:}
'''


class Answers(unittest.TestCase):
    def test_taxonomy_records(self):
        got = answers.taxonomy_records(answers.parse_taxonomy(TAXONOMY), individuals={"x"})
        want = {f"EQUIV\tT2\t{T}", f"SUB\tA\t{T}", "SUB\tA\tT2", f"SUB\tB\t{T}", "SUB\tB\tT2",
                f"SUB\tC\t{T}", "SUB\tC\tT2", "EQUIV\tB\tC", "SUB\tD\tA", "SUB\tD\tB", "SUB\tD\tC",
                "SUB\tX\tA", "UNSAT\tU"}
        self.assertEqual(got, want)

    def test_a_taxonomy_needs_top_and_bottom(self):
        with self.assertRaises(ValueError):
            answers.taxonomy_records(answers.parse_taxonomy('"TOP" {0:} {0:}\n'))

    def test_lisp_individuals(self):
        text = "(defindividual a)\n(defindividual |http://x#b c|)\n(defconcept d)\n(instance a d)"
        self.assertEqual(answers.lisp_individuals(text), {"a", "http://x#b c"})

    def test_answer_mark(self):
        want = {"SUB\tA\tB", "UNSAT\tC"}
        cases = [(want, "same"), ({"SUB\tA\tB"}, "differs -1 +0"),
                 ({"SUB\tA\tB", "UNSAT\tC", "SUB\tC\tA"}, "differs -0 +1"), (None, "-")]
        for got, mark in cases:
            self.assertEqual(answers.answer_mark(got, want), mark, got)
        self.assertEqual(answers.answer_mark(want, None), "-")

    def test_konclude_verdict(self):
        done = "{info} 01:02:03 >> Finished class classification in 5 ms for ontology 'x'.\n"
        cases = [
            (done, (None, 0)),
            ("{error} 01:02:03 >> OWL2/XML Ontology node not found.\n" + done, (None, 0)),
            ("{error} >> Skipped parsing of not supported datatype expression/axiom.\n"
             "{error} >> Couldn't match parameters for 'Declaration'-Expression.\n" + done, (None, 2)),
            ("{error} >> File '/no/such.owl' not found.\n" + done, ("input not read", 0)),
            ("{error} >> All parsers failed for 'g.ofn'.\n", ("input not read", 0)),
            ("{info} >> Starting classification for 'x'.\n", ("did not finish", 0)),
        ]
        for log, want in cases:
            self.assertEqual(answers.konclude_verdict(log), want, log)

    def test_phase_seconds(self):
        cases = [("loading: 0.25 s\nreasoning: 3 s", "load", 0.25),
                 ("Load time = 120 ms", "load", 0.12),
                 ("reasoning 3 s\nloaded in 2.5e-3 seconds", "load", 0.0025),
                 ("preprocessing 1.5 s\nreasoning: 2 s", "reason", 2.0),
                 ("loading...", "load", None)]
        for text, phase, want in cases:
            got = reasoners.phase_seconds(text, phase)
            if want is None:
                self.assertIsNone(got, text)
            else:
                self.assertAlmostEqual(got, want, msg=text)


class Measuring(unittest.TestCase):
    def run_in_scratch(self, cmd, timeout=5.0, mem_kib=1 << 20):
        with tempfile.TemporaryDirectory() as work:
            return measure.run_measured(cmd, work, timeout, mem_kib)

    def test_a_finished_run_has_its_figures(self):
        m = self.run_in_scratch([sys.executable, "-c", "x = bytearray(64 << 20); print('hi')"])
        self.assertEqual((m.status, m.exit_code, m.stdout), (measure.OK, 0, "hi\n"))
        # the child's own peak, not this interpreter's
        self.assertGreater(m.rss_kib, 64 * 1024)
        self.assertLess(m.rss_kib, 200 * 1024)

    def test_limits_and_failures_show_as_such(self):
        # the memory case gets time to start and allocate on a loaded machine,
        # so that it is the memory limit that ends it
        cases = [([sys.executable, "-c", "import time; time.sleep(30)"], 0.5, measure.TIMEOUT, "timeout"),
                 ([sys.executable, "-c", "import time; x = bytearray(300 << 20); time.sleep(30)"], 20.0,
                  measure.MEMORY, "memory"),
                 ([sys.executable, "-c", "raise SystemExit(3)"], 0.5, measure.FAILED, "exit 3"),
                 (["/no/such/binary"], 0.5, measure.FAILED, "exit 127")]
        for cmd, timeout, status, detail in cases:
            m = self.run_in_scratch(cmd, timeout=timeout, mem_kib=100 * 1024)
            self.assertEqual(m.status, status, cmd)
            self.assertIn(detail, m.detail, cmd)
            self.assertLess(m.wall, 15.0, cmd)


LISP_NAME = re.compile(r"[A-Za-z][A-Za-z0-9_-]*")
OFN_NAME = re.compile(r"(?<!\w):([A-Za-z][A-Za-z0-9]*)")
LISP_WORDS = {"defprimconcept", "defprimrole", "transitive", "implies", "implies_r", "equal_c",
              "disjoint", "domain", "range", "defindividual", "instance", "related", "and", "or",
              "not", "some", "all", "at-least", "at-most", "TOP"}


class Families(unittest.TestCase):
    def test_both_syntaxes_say_the_same(self):
        """Each axiom is one line in either syntax and names the same entities
        (in another order where the syntaxes put arguments differently)."""
        for family in gen_families.FAMILIES:
            lisp = gen_families.generate(family, 4).splitlines()
            ofn = gen_families.generate(family, 4, ofn=True).splitlines()[3:-1]
            self.assertEqual(len(lisp), len(ofn), family)
            for l, o in zip(lisp, ofn):
                self.assertEqual(sorted(w for w in LISP_NAME.findall(l) if w not in LISP_WORDS),
                                 sorted(OFN_NAME.findall(o)), (family, l, o))

    def test_sizes(self):
        self.assertEqual(sum(1 for l in gen_families.generate("abox", 9).splitlines()
                             if l.startswith("(defindividual")), 9)
        self.assertIn("(at-least 100000 R)", gen_families.generate("numbers", 100000))
        self.assertIn("(equal_c D7 (and A (some R D6)))", gen_families.generate("nestdef", 7))

    def test_command_line_rejects_bad_sizes_and_names(self):
        for argv in (["numbers", "0"], ["no-such-family", "3"], ["abox", "x"]):
            with self.assertRaises(SystemExit, msg=argv):
                gen_families.main(argv)


class ThreadTable(unittest.TestCase):
    def test_thread_counts(self):
        for text, want in [("1,2,4,all", [1, 2, 4, 8]), ("all", [8]), (" 2 , 1 ", [2, 1]),
                           ("1,8,all,1", [1, 8])]:
            self.assertEqual(thread_table.parse_thread_counts(text, 8), want, text)
        for text in ("0", "-1", "two", "1,,2", "1.5", ""):
            with self.assertRaises(ValueError, msg=text):
                thread_table.parse_thread_counts(text, 8)

    def test_header_names_each_count_and_all_cores(self):
        self.assertEqual(thread_table.header([1, 4, 8], 8),
                         ["input", "ours w1", "Konclude w1", "ratio w1", "ours w4", "Konclude w4", "ratio w4",
                          "ours w8 (all)", "Konclude w8 (all)", "ratio w8 (all)", "speed-up w4",
                          "speed-up w8 (all)", "goal", "answers"])

    def test_goal_is_a_speed_up_of_six_tenths_of_n_over_a_second(self):
        counts = [1, 2, 4]
        cases = [({1: 4.0, 2: 2.0, 4: 1.6}, "met"),            # 2.0 >= 1.2, 2.5 >= 2.4
                 ({1: 4.0, 2: 2.0, 4: 1.7}, "missed at w4"),   # 2.35 < 2.4
                 ({1: 4.0, 2: 4.0, 4: None}, "missed at w2, w4"),
                 ({1: 1.0, 2: 1.0, 4: 1.0}, "-"),              # not over a second serially
                 ({1: None, 2: 1.0, 4: 1.0}, "-")]
        for ours, want in cases:
            self.assertEqual(thread_table.goal_verdict(ours, counts), want, ours)
        self.assertEqual(thread_table.speed_ups({1: 4.0, 2: 2.0, 4: None}, counts), {2: 2.0, 4: None})

    def test_answers_agree_or_name_the_counts_that_differ(self):
        a, b = {"SUB\tA\tB"}, {"SUB\tA\tC"}
        cases = [({1: a, 2: a, 4: a}, "same"), ({1: a, 2: b, 4: b}, "differs at w2, w4"),
                 ({1: None, 2: a, 4: b}, "differs at w4"), ({1: a, 2: None, 4: None}, "-")]
        for records, want in cases:
            self.assertEqual(thread_table.answers_verdict(records, [1, 2, 4]), want, records)

    def test_rows_and_totals(self):
        counts = [1, 2]
        row = thread_table.row("emap", {1: 2.0, 2: 1.0}, {1: 4.0, 2: None}, {1: {"x"}, 2: {"x"}}, counts,
                               {2: (None, "timeout")})
        self.assertEqual(row, ["emap", "2.000", "4.000", "0.50", "1.000", "timeout", "-", "2.00", "met", "same"])
        total = thread_table.total_row([{1: 1.0, 2: 0.5}, {1: 3.0, 2: 1.5}], [{1: 2.0, 2: 2.0}, {1: 2.0, 2: None}],
                                       counts)
        self.assertEqual(total, ["total", "4.000", "4.000", "1.00", "2.000", "-", "-", "2.00", "met", "-"])

    def test_the_reasoners_get_the_count(self):
        self.assertEqual(reasoners.konclude_args(1), reasoners.KONCLUDE_ARGS)
        self.assertIn("+=Konclude.Calculation.AdaptThreadPoolSizeProcessorCount=false", reasoners.KONCLUDE_ARGS)
        self.assertEqual(reasoners.konclude_args(4), ["-w", "4"])
        self.assertEqual(reasoners.driver_conf("/kb.lisp"), "[Query]\nTBox = /kb.lisp\n")
        self.assertEqual(reasoners.driver_conf("/kb.lisp", 4), "[Tuning]\nthreads = 4\n[Query]\nTBox = /kb.lisp\n")


if __name__ == "__main__":
    unittest.main()
