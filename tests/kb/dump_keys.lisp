; Keys in a dump read back. X is unsatisfiable through the key of P: the
; named c in X is a P with the named r-filler n, like a, so c is a, an A.
; Y is satisfiable: an anonymous instance is never merged by a key.
(defprimrole r)
(defdatarole d)
(has-key P (r) ())
(has-key (and P B) ((inv r)) (d))
(instance a (and P A))
(related a r n)
(implies B (some r (one-of n)))
(equal_c X (and (one-of c) B P (not A)))
(equal_c Y (and B P (not A)))
