(implies A B)
(implies C
  (at-least -2 R D))
