; Big needs 99000 successors on each of four roles, each one a node of its own (the at-most
; restrictions keep them apart until merging is ruled out): some 500 MiB of completion graph,
; which a run under a few hundred MiB of address space cannot hold. Big is satisfiable.
(defprimrole R1)
(defprimrole R2)
(defprimrole R3)
(defprimrole R4)
(defconcept Big (and (at-least 99000 R1) (at-most 99000 R1) (at-least 99000 R2) (at-most 99000 R2)
                     (at-least 99000 R3) (at-most 99000 R3) (at-least 99000 R4) (at-most 99000 R4)))
