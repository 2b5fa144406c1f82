(implies A B)
; the third line holds a command nobody knows
(frobnicate A)
