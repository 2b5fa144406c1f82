package orvale.kerrow.owlapi;

import static orvale.kerrow.owlapi.Fixtures.DF;
import static orvale.kerrow.owlapi.Fixtures.cls;
import static orvale.kerrow.owlapi.Fixtures.dp;
import static orvale.kerrow.owlapi.Fixtures.ind;
import static orvale.kerrow.owlapi.Fixtures.node;
import static orvale.kerrow.owlapi.Fixtures.nodes;
import static orvale.kerrow.owlapi.Fixtures.op;
import static orvale.kerrow.owlapi.Fixtures.set;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.Set;
import java.util.function.Function;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.semanticweb.owlapi.model.AxiomType;
import org.semanticweb.owlapi.model.IRI;
import org.semanticweb.owlapi.model.OWLAxiom;
import org.semanticweb.owlapi.model.OWLLiteral;
import org.semanticweb.owlapi.apibinding.OWLManager;
import org.semanticweb.owlapi.model.OWLClass;
import org.semanticweb.owlapi.model.OWLDataProperty;
import org.semanticweb.owlapi.model.OWLNamedIndividual;
import org.semanticweb.owlapi.model.OWLOntology;
import org.semanticweb.owlapi.model.OWLOntologyManager;
import org.semanticweb.owlapi.reasoner.BufferingMode;
import org.semanticweb.owlapi.reasoner.FreshEntityPolicy;
import org.semanticweb.owlapi.reasoner.IndividualNodeSetPolicy;
import org.semanticweb.owlapi.reasoner.InferenceType;
import org.semanticweb.owlapi.reasoner.NullReasonerProgressMonitor;
import org.semanticweb.owlapi.reasoner.OWLReasonerConfiguration;
import org.semanticweb.owlapi.reasoner.SimpleConfiguration;
import org.semanticweb.owlapi.reasoner.NodeSet;
import org.semanticweb.owlapi.reasoner.OWLReasoner;
import org.semanticweb.owlapi.reasoner.UnsupportedEntailmentTypeException;

/**
 * The OWLReasoner contracts on one small ontology whose answers were worked
 * out by hand: B and E below A and disjoint, C = D below B, U below both B
 * and E (so unsatisfiable), a family of properties and individuals.
 */
class ContractTest {
    static final String AXIOMS = String.join("\n",
        "SubClassOf(:B :A)", "SubClassOf(:C :B)", "EquivalentClasses(:C :D)", "SubClassOf(:E :A)",
        "DisjointClasses(:B :E)", "SubClassOf(:U :B)", "SubClassOf(:U :E)", "Declaration(Class(:Person))",
        "SubObjectPropertyOf(:hasSon :hasChild)", "InverseObjectProperties(:hasChild :hasParent)",
        "ObjectPropertyDomain(:hasChild :Person)", "ObjectPropertyRange(:hasChild :Person)",
        "SubDataPropertyOf(:age2 :age)", "DisjointDataProperties(:age :name)", "DataPropertyAssertion(:age :ann \"42\"^^xsd:integer)",
        "ClassAssertion(:C :c1)", "ClassAssertion(:B :b1)", "ObjectPropertyAssertion(:hasSon :ann :bob)",
        "SameIndividual(:bob :robert)", "DifferentIndividuals(:ann :bob)");

    static OWLReasoner reasoner;

    @BeforeAll
    static void load() {
        reasoner = new KerrowReasonerFactory().createReasoner(Fixtures.ontology(AXIOMS));
    }

    @AfterAll
    static void dispose() {
        reasoner.dispose();
    }

    /**
     * IRIs with characters beyond the Basic Multilingual Plane and a literal with a NUL and such a
     * character reach the kernel and come back the same
     */
    @Test
    void namesAndLiteralsBeyondTheBasicPlane() throws Exception {
        OWLOntologyManager manager = OWLManager.createOWLOntologyManager();
        OWLOntology ontology = manager.createOntology(IRI.create("http://example.org/names"));
        String ns = "http://example.org/names#";
        OWLClass clef = DF.getOWLClass(IRI.create(ns + "Clef\uD834\uDD1E"));
        OWLClass cafe = DF.getOWLClass(IRI.create(ns + "Caf\u00e9"));
        OWLNamedIndividual smile = DF.getOWLNamedIndividual(IRI.create(ns + "i\uD83D\uDE00"));
        OWLDataProperty p = DF.getOWLDataProperty(IRI.create(ns + "p"));
        OWLLiteral odd = DF.getOWLLiteral("a\u0000b\uD834\uDD1Ec");
        manager.addAxiom(ontology, DF.getOWLSubClassOfAxiom(clef, cafe));
        manager.addAxiom(ontology, DF.getOWLClassAssertionAxiom(clef, smile));
        manager.addAxiom(ontology, DF.getOWLDataPropertyAssertionAxiom(p, smile, odd));
        OWLReasoner r = new KerrowReasonerFactory().createReasoner(ontology);
        try {
            assertEquals(Set.of(cafe), r.getSuperClasses(clef, true).entities().collect(Collectors.toSet()));
            assertEquals(Set.of(clef), r.getTypes(smile, true).entities().collect(Collectors.toSet()));
            assertEquals(Set.of(smile), r.getInstances(cafe, false).entities().collect(Collectors.toSet()));
            assertEquals(Set.of(odd), r.getDataPropertyValues(smile, p));
        } finally {
            r.dispose();
        }
    }

    /** what a reasoner says about itself follows its factory method and configuration */
    @Test
    void aboutTheReasoner() {
        OWLOntology ontology = Fixtures.ontology("SubClassOf(:B :A)");
        OWLReasonerConfiguration configured = new SimpleConfiguration(new NullReasonerProgressMonitor(),
            FreshEntityPolicy.DISALLOW, 1234, IndividualNodeSetPolicy.BY_SAME_AS);
        OWLReasoner buffering = new KerrowReasonerFactory().createReasoner(ontology, configured);
        OWLReasoner nonBuffering = new KerrowReasonerFactory().createNonBufferingReasoner(ontology);
        try {
            assertEquals(BufferingMode.BUFFERING, buffering.getBufferingMode());
            assertEquals(BufferingMode.NON_BUFFERING, nonBuffering.getBufferingMode());
            assertTrue(buffering.getRootOntology() == ontology);
            assertEquals("Kerrow", buffering.getReasonerName());
            assertTrue(buffering.getReasonerVersion() != null);
            assertEquals(FreshEntityPolicy.DISALLOW, buffering.getFreshEntityPolicy());
            assertEquals(IndividualNodeSetPolicy.BY_SAME_AS, buffering.getIndividualNodeSetPolicy());
            assertEquals(1234, buffering.getTimeOut());
            assertEquals(FreshEntityPolicy.ALLOW, nonBuffering.getFreshEntityPolicy());
            // the OWL API's defaults
            assertEquals(IndividualNodeSetPolicy.BY_NAME, nonBuffering.getIndividualNodeSetPolicy());
            assertEquals(0L + Long.MAX_VALUE, nonBuffering.getTimeOut());
        } finally {
            buffering.dispose();
            nonBuffering.dispose();
        }
    }

    static Stream<Arguments> classCases() {
        return Stream.of(
            Arguments.of("direct subclasses of A", (Function<OWLReasoner, NodeSet<?>>) r -> r.getSubClasses(cls("A"), true),
                set("B", "E")),
            Arguments.of("all subclasses of A", (Function<OWLReasoner, NodeSet<?>>) r -> r.getSubClasses(cls("A"), false),
                set("B", "C D", "E", "U owl:Nothing")),
            Arguments.of("direct subclasses of C: the bottom node",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSubClasses(cls("C"), true), set("U owl:Nothing")),
            Arguments.of("subclasses of an unsatisfiable class: none",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSubClasses(cls("U"), false), set()),
            Arguments.of("direct superclasses of C", (Function<OWLReasoner, NodeSet<?>>) r -> r.getSuperClasses(cls("D"), true),
                set("B")),
            Arguments.of("all superclasses of C", (Function<OWLReasoner, NodeSet<?>>) r -> r.getSuperClasses(cls("C"), false),
                set("B", "A", "owl:Thing")),
            Arguments.of("superclasses of owl:Thing: none",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSuperClasses(DF.getOWLThing(), false), set()),
            Arguments.of("direct superclasses of an expression",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSuperClasses(DF.getOWLObjectIntersectionOf(cls("B"), cls("Person")), true),
                set("B", "Person")),
            Arguments.of("direct subclasses of an expression",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSubClasses(DF.getOWLObjectUnionOf(cls("C"), cls("E")), true),
                set("C D", "E")),
            Arguments.of("classes disjoint with B",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getDisjointClasses(cls("B")), set("E", "U owl:Nothing")),
            Arguments.of("direct types of c1", (Function<OWLReasoner, NodeSet<?>>) r -> r.getTypes(ind("c1"), true),
                set("C D")),
            Arguments.of("all types of c1", (Function<OWLReasoner, NodeSet<?>>) r -> r.getTypes(ind("c1"), false),
                set("C D", "B", "A", "owl:Thing")),
            Arguments.of("direct types of ann (a domain)", (Function<OWLReasoner, NodeSet<?>>) r -> r.getTypes(ind("ann"), true),
                set("Person")),
            Arguments.of("direct instances of B", (Function<OWLReasoner, NodeSet<?>>) r -> r.getInstances(cls("B"), true),
                set("b1")),
            Arguments.of("all instances of B", (Function<OWLReasoner, NodeSet<?>>) r -> r.getInstances(cls("B"), false),
                set("b1", "c1")),
            Arguments.of("instances of Person (domain and range)",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getInstances(cls("Person"), false), set("ann", "bob", "robert")),
            Arguments.of("fillers of hasChild for ann (a subproperty, a same individual)",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getObjectPropertyValues(ind("ann"), op("hasChild")),
                set("bob", "robert")),
            Arguments.of("fillers of the inverse hasParent for robert",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getObjectPropertyValues(ind("robert"), op("hasParent")),
                set("ann")),
            Arguments.of("individuals different from ann",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getDifferentIndividuals(ind("ann")), set("bob", "robert")),
            Arguments.of("direct superproperties of hasSon",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSuperObjectProperties(op("hasSon"), true),
                set("ObjectInverseOf(hasParent) hasChild")),
            Arguments.of("direct subproperties of hasChild",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSubObjectProperties(op("hasChild"), true), set("hasSon")),
            Arguments.of("direct instances of an expression: none, C holds c1",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getInstances(DF.getOWLObjectUnionOf(cls("C"), cls("E")), true), set()),
            Arguments.of("all instances of an expression",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getInstances(DF.getOWLObjectUnionOf(cls("C"), cls("E")), false),
                set("c1")),
            Arguments.of("data properties disjoint with age2 (told for a superproperty)",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getDisjointDataProperties(dp("age2")),
                set("name", "owl:bottomDataProperty")),
            Arguments.of("object properties disjoint with hasSon: only the bottom",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getDisjointObjectProperties(op("hasSon")),
                set("owl:bottomObjectProperty")),
            Arguments.of("direct subproperties of owl:topObjectProperty: each property with its inverse's inverse",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSubObjectProperties(DF.getOWLTopObjectProperty(), true),
                set("ObjectInverseOf(hasParent) hasChild", "ObjectInverseOf(hasChild) hasParent")),
            Arguments.of("all subproperties of hasParent, down to the bottom",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSubObjectProperties(op("hasParent"), false),
                set("ObjectInverseOf(hasSon)", "owl:bottomObjectProperty")),
            Arguments.of("direct superproperties of age2",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSuperDataProperties(dp("age2"), true), set("age")),
            Arguments.of("direct domains of hasChild",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getObjectPropertyDomains(op("hasChild"), true), set("Person")),
            Arguments.of("direct ranges of hasParent (the domain of its inverse)",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getObjectPropertyRanges(op("hasParent"), true), set("Person")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("classCases")
    void answersAsWorkedOut(String what, Function<OWLReasoner, NodeSet<?>> ask, Set<String> want) {
        assertEquals(want, nodes(ask.apply(reasoner)), what);
    }

    @Test
    void nodesOfTopBottomAndEquivalents() {
        assertEquals("owl:Thing", node(reasoner.getTopClassNode()));
        assertEquals("U owl:Nothing", node(reasoner.getBottomClassNode()));
        assertEquals("U owl:Nothing", node(reasoner.getUnsatisfiableClasses()));
        assertEquals("C D", node(reasoner.getEquivalentClasses(cls("D"))));
        assertEquals("bob robert", node(reasoner.getSameIndividuals(ind("robert"))));
        assertTrue(node(reasoner.getInverseObjectProperties(op("hasChild"))).contains("hasParent"),
            node(reasoner.getInverseObjectProperties(op("hasChild"))));
        assertTrue(nodes(reasoner.getSuperObjectProperties(op("hasSon"), false)).contains("owl:topObjectProperty"));
        assertTrue(reasoner.isSatisfiable(cls("C")));
        assertFalse(reasoner.isSatisfiable(DF.getOWLObjectIntersectionOf(cls("B"), cls("E"))));
        assertTrue(reasoner.isConsistent());
    }

    @Test
    void dataValues() {
        OWLLiteral fortyTwo = DF.getOWLLiteral("42", DF.getIntegerOWLDatatype());
        assertEquals(Set.of(fortyTwo), reasoner.getDataPropertyValues(ind("ann"), dp("age")));
        assertEquals(Set.of(), reasoner.getDataPropertyValues(ind("ann"), dp("age2")));
        assertEquals(Set.of(), reasoner.getDataPropertyValues(ind("bob"), dp("age")));
        // a value no assertion states: the only one an enumeration leaves
        OWLReasoner r = new KerrowReasonerFactory().createReasoner(Fixtures.ontology(
            "ClassAssertion(DataSomeValuesFrom(:color DataOneOf(\"red\")) :x) ClassAssertion(:A :y)"
            + " DataPropertyAssertion(:color :y \"blue\")"));
        try {
            assertEquals(Set.of(DF.getOWLLiteral("red")), r.getDataPropertyValues(ind("x"), dp("color")));
            assertEquals(Set.of(DF.getOWLLiteral("blue")), r.getDataPropertyValues(ind("y"), dp("color")));
        } finally {
            r.dispose();
        }
    }

    static Stream<Arguments> entailments() {
        return Stream.of(
            Arguments.of(DF.getOWLSubClassOfAxiom(cls("C"), cls("A")), true),
            Arguments.of(DF.getOWLSubClassOfAxiom(cls("A"), cls("C")), false),
            Arguments.of(DF.getOWLEquivalentClassesAxiom(cls("U"), DF.getOWLNothing()), true),
            Arguments.of(DF.getOWLDisjointClassesAxiom(cls("C"), cls("E")), true),
            Arguments.of(DF.getOWLClassAssertionAxiom(cls("Person"), ind("robert")), true),
            Arguments.of(DF.getOWLClassAssertionAxiom(cls("A"), ind("ann")), false),
            Arguments.of(DF.getOWLObjectPropertyAssertionAxiom(op("hasParent"), ind("robert"), ind("ann")), true),
            Arguments.of(DF.getOWLSubObjectPropertyOfAxiom(op("hasChild"), op("hasSon")), false),
            Arguments.of(DF.getOWLDifferentIndividualsAxiom(ind("robert"), ind("ann")), true),
            Arguments.of(DF.getOWLSameIndividualAxiom(ind("robert"), ind("ann")), false));
    }

    @ParameterizedTest(name = "{0}: {1}")
    @MethodSource("entailments")
    void entailment(OWLAxiom axiom, boolean want) {
        assertEquals(want, reasoner.isEntailed(axiom));
    }

    @Test
    void entailmentOfSetsAndUnsupportedTypes() {
        assertTrue(reasoner.isEntailed(Set.of(DF.getOWLSubClassOfAxiom(cls("C"), cls("B")),
            DF.getOWLSubClassOfAxiom(cls("B"), cls("A")))));
        assertFalse(reasoner.isEntailed(Set.of(DF.getOWLSubClassOfAxiom(cls("C"), cls("B")),
            DF.getOWLSubClassOfAxiom(cls("A"), cls("B")))));
        assertTrue(reasoner.isEntailmentCheckingSupported(AxiomType.SUBCLASS_OF));
        assertTrue(reasoner.isEntailmentCheckingSupported(AxiomType.HAS_KEY));
        assertFalse(reasoner.isEntailmentCheckingSupported(AxiomType.DATATYPE_DEFINITION));
        assertFalse(reasoner.isEntailmentCheckingSupported(AxiomType.SWRL_RULE));
        assertFalse(reasoner.isEntailed(DF.getOWLHasKeyAxiom(cls("A"), List.of(op("hasChild")))));
        // a key over a data property has no reduction
        assertThrows(UnsupportedEntailmentTypeException.class,
            () -> reasoner.isEntailed(DF.getOWLHasKeyAxiom(cls("A"), List.of(dp("age")))));
        assertThrows(UnsupportedEntailmentTypeException.class, () -> reasoner.isEntailed(
            DF.getOWLDatatypeDefinitionAxiom(DF.getOWLDatatype(IRI.create(Fixtures.NS + "D")), DF.getIntegerOWLDatatype())));
    }

    @Test
    void precomputation() {
        OWLReasoner r = new KerrowReasonerFactory().createReasoner(Fixtures.ontology(AXIOMS));
        try {
            assertEquals(Set.of(InferenceType.CLASS_HIERARCHY, InferenceType.CLASS_ASSERTIONS,
                InferenceType.OBJECT_PROPERTY_HIERARCHY, InferenceType.DATA_PROPERTY_HIERARCHY,
                InferenceType.SAME_INDIVIDUAL), r.getPrecomputableInferenceTypes());
            assertFalse(r.isPrecomputed(InferenceType.CLASS_HIERARCHY));
            r.precomputeInferences(InferenceType.CLASS_HIERARCHY);
            assertTrue(r.isPrecomputed(InferenceType.CLASS_HIERARCHY));
            assertFalse(r.isPrecomputed(InferenceType.CLASS_ASSERTIONS));
            r.precomputeInferences(InferenceType.CLASS_ASSERTIONS);
            assertTrue(r.isPrecomputed(InferenceType.CLASS_ASSERTIONS));
            assertEquals("Kerrow", r.getReasonerName());
        } finally {
            r.dispose();
        }
    }

    @Test
    void individualNodesBySameAs() {
        OWLReasoner r = new KerrowReasonerFactory().createReasoner(Fixtures.ontology(AXIOMS),
            new org.semanticweb.owlapi.reasoner.SimpleConfiguration(
                new org.semanticweb.owlapi.reasoner.NullReasonerProgressMonitor(),
                org.semanticweb.owlapi.reasoner.FreshEntityPolicy.ALLOW, Long.MAX_VALUE,
                org.semanticweb.owlapi.reasoner.IndividualNodeSetPolicy.BY_SAME_AS));
        try {
            assertEquals(set("ann", "bob robert"), nodes(r.getInstances(cls("Person"), false)));
        } finally {
            r.dispose();
        }
        assertEquals(Set.of("ann", "bob", "robert"), nodes(reasoner.getInstances(cls("Person"), false))
            .stream().collect(Collectors.toSet()));
    }
}
