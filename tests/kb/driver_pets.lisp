; A small knowledge base with hand-worked answers for the driver tests.
;   Dog, Cat [= Animal and are disjoint, so DogCat (both) is unsatisfiable;
;   DogOwner (some hasPet Dog) [= PetOwner (some hasPet Animal);
;   Dog is not a PetOwner, DogOwner is not an Animal.
(defprimconcept Animal)
(implies Dog Animal)
(implies Cat Animal)
(disjoint Dog Cat)
(defconcept DogCat (and Dog Cat))
(defprimrole hasPet)
(defconcept PetOwner (some hasPet Animal))
(defconcept DogOwner (some hasPet Dog))
