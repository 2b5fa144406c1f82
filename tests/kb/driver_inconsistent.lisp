; i is an A and not an A: no model.
(defprimconcept A)
(instance i A)
(instance i (not A))
