; Every element starts an R-chain A1, A2, A3, A4, and each A_i passes B_i to
; all its R-successors, R transitive: no label on a chain equals another, and
; a value restriction reaches every node below through transitivity. A node
; blocked too early, or by a node whose label misses one of the inherited
; restrictions, hides the clashes below.
(defprimrole R)
(transitive R)
(defprimconcept A1)
(defprimconcept A2)
(defprimconcept A3)
(defprimconcept A4)
(defprimconcept B1)
(defprimconcept B2)
(defprimconcept B3)
(implies A1 (and (some R A2) (all R B1)))
(implies A2 (and (some R A3) (all R B2)))
(implies A3 (and (some R A4) (all R B3)))
(implies *TOP* (some R A1))
; every R-successor of a node has an R-successor in A1, whose successor gets B1
(defconcept NoB1Below (all R (not B1)))
; A1 -> A2 -> A3: the A3-node's successor gets B2 from two steps up
(defconcept NoB2Below (all R (not B2)))
(defconcept A1NoB1 (and A1 (all R (not B1))))
; an A1 has an A2-successor of its own
(defconcept A1NoA2Succ (and A1 (all R (not A2))))
; nothing is disjoint from A4: satisfiable, below A2 only
(defconcept A2AllA4 (and A2 (all R A4)))
; four steps down the chain that every element starts, B3 arrives
(defconcept B1NoB3Below (and B1 (some R B1) (all R (not B3))))
