; n+1 pigeons in n holes, qualified: a tableau needs exponential time to refute it, so the
; driver tests use it for time-outs and signals
(defprimconcept H0)
(defprimconcept H1)
(defprimconcept H2)
(defprimconcept H3)
(defprimconcept H4)
(defprimconcept H5)
(defprimconcept H6)
(defprimconcept H7)
(defprimconcept H8)
(defprimconcept H9)
(defconcept Q (and (at-least 11 R) (all R (or H0 H1 H2 H3 H4 H5 H6 H7 H8 H9)) (at-most 1 R H0) (at-most 1 R H1) (at-most 1 R H2) (at-most 1 R H3) (at-most 1 R H4) (at-most 1 R H5) (at-most 1 R H6) (at-most 1 R H7) (at-most 1 R H8) (at-most 1 R H9)))
