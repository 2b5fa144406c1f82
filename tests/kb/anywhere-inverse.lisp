; Anywhere blocking must stay off with inverse roles: an A-node learns B for
; its R-predecessor only from its own T-successor (through the inverses), so
; an A-node blocked by an earlier A-node under U never tells its parent; the
; same for C-nodes with the roles' parts swapped, so that one of the two
; queries meets the blocker first, whichever existential is expanded first.
(defprimrole R)
(defprimrole U)
(defprimrole T)
(defprimconcept A)
(defprimconcept C)
(defprimconcept B)
(defprimconcept Z)
(defprimconcept Y)
(implies A (some T Z))
(implies Z (all (inv T) (all (inv R) B)))
(implies C (some T Y))
(implies Y (all (inv T) (all (inv U) B)))
(defconcept NotBWithRA (and (not B) (some U A) (some R A)))
(defconcept NotBWithUC (and (not B) (some U C) (some R C)))
(defconcept NotBWithUA (and (not B) (some U A)))
(defconcept NotBWithRC (and (not B) (some R C)))
