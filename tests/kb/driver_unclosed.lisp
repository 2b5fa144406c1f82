(implies A B)
(implies |never closed
