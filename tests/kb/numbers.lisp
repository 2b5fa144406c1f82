; Number restrictions, a functional role and an inverse role carrying a
; value restriction back to its source.
(defprimrole R)
(defprimrole F)
(functional F)
(defprimconcept C)
(defprimconcept D)
(defconcept AtLeast2 (at-least 2 R))
(defconcept AtLeast3C (at-least 3 R C))
(defconcept AtMost2 (at-most 2 R))
; three C-fillers cannot fit into two R-neighbours
(defconcept Impossible (and (at-least 3 R C) (at-most 2 R)))
(defconcept TwoCsOneR (and (at-least 2 R C) (at-most 1 R)))
; the two F-fillers must be one, so this is F-some (C and D)
(defconcept FCD (and (some F C) (some F D)))
(defconcept FCandD (some F (and C D)))
(defconcept X (and C (all R D)))
(defconcept HasParentC (some (inv R) C))
; an R-predecessor in X forces D here
(defconcept Y (some (inv R) X))
