; Latin-1: the byte 0xFF is a letter here
(implies Straÿe Weg)
(implies Pfad Weg)
(implies Gasse Pfad)
