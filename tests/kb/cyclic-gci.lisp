; A general axiom giving every element an S-successor: the tableau must block
; to terminate, and the axiom reaches every concept.
(defprimrole S)
(defprimconcept A)
(defprimconcept B)
(implies *TOP* (some S A))
(implies A (or B (all S B)))
(defconcept NoS (all S (not A)))
(defconcept SomeSA (some S A))
(defconcept Q (and A (not B) (all S (not B))))
