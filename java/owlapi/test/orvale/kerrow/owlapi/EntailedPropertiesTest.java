package orvale.kerrow.owlapi;

import static orvale.kerrow.owlapi.Fixtures.DF;
import static orvale.kerrow.owlapi.Fixtures.dp;
import static orvale.kerrow.owlapi.Fixtures.ind;
import static orvale.kerrow.owlapi.Fixtures.node;
import static orvale.kerrow.owlapi.Fixtures.nodes;
import static orvale.kerrow.owlapi.Fixtures.op;
import static orvale.kerrow.owlapi.Fixtures.set;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Set;
import java.util.function.Function;
import java.util.stream.Stream;

import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.semanticweb.owlapi.model.OWLDatatype;
import org.semanticweb.owlapi.reasoner.NodeSet;
import org.semanticweb.owlapi.reasoner.OWLReasoner;
import org.semanticweb.owlapi.vocab.OWL2Datatype;

/**
 * Property hierarchies, disjoint properties and data values that only follow
 * by reasoning, none of them told, on one ontology worked out by hand.
 */
class EntailedPropertiesTest {
    static final String AXIOMS = String.join("\n",
        // e has no pair; r o refl below s with refl reflexive puts r below s
        "ObjectPropertyDomain(:e owl:Nothing)",
        "SubObjectPropertyOf(ObjectPropertyChain(:r :refl) :s)", "ReflexiveObjectProperty(:refl)",
        // p below q below the functional f, every q-subject a p-subject: p = q
        "SubObjectPropertyOf(:p :q)", "SubObjectPropertyOf(:q :f)", "FunctionalObjectProperty(:f)",
        "SubClassOf(ObjectSomeValuesFrom(:q owl:Thing) ObjectSomeValuesFrom(:p owl:Thing))",
        // u and v below the disjoint k and k2
        "SubObjectPropertyOf(:u :k)", "SubObjectPropertyOf(:v :k2)", "DisjointObjectProperties(:k :k2)",
        // dE has no value; dc has the one value 1, which each dc-subject has by dd; dr strings, ds integers
        "DataPropertyRange(:dE DataIntersectionOf(xsd:integer xsd:string))",
        "DataPropertyRange(:dc DataOneOf(\"1\"^^xsd:integer))",
        "SubClassOf(DataSomeValuesFrom(:dc rdfs:Literal) DataHasValue(:dd \"1\"^^xsd:integer))",
        "DataPropertyRange(:dr xsd:string)", "DataPropertyRange(:ds xsd:integer)",
        // values: by a value restriction through a sub-property, one enumerated value, facets leaving one integer
        "ClassAssertion(:Person :i)", "SubClassOf(:Person DataHasValue(:hasAge \"30\"^^xsd:integer))",
        "SubDataPropertyOf(:hasAge :hasNumber)", "DataPropertyRange(:code DataOneOf(\"x\"))",
        "DataPropertyRange(:level DatatypeRestriction(xsd:integer xsd:minInclusive \"3\"^^xsd:integer"
            + " xsd:maxInclusive \"3\"^^xsd:integer))",
        "ClassAssertion(DataSomeValuesFrom(:code rdfs:Literal) :i)",
        "ClassAssertion(DataSomeValuesFrom(:level rdfs:Literal) :i)", "ClassAssertion(:Person :j)",
        "DataPropertyAssertion(:hasNumber :j \"7\"^^xsd:integer)");

    static final String OBJECT_BOTTOM = "ObjectInverseOf(e) e owl:bottomObjectProperty";
    static final String DATA_BOTTOM = "dE owl:bottomDataProperty";

    static OWLReasoner reasoner;

    @BeforeAll
    static void load() {
        reasoner = new KerrowReasonerFactory().createReasoner(Fixtures.ontology(AXIOMS));
    }

    @AfterAll
    static void dispose() {
        reasoner.dispose();
    }

    static Stream<Arguments> nodeSets() {
        return Stream.of(
            Arguments.of("sub-properties of s: r by the reflexive chain, the empty e in the bottom",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSubObjectProperties(op("s"), false),
                set("r", OBJECT_BOTTOM)),
            Arguments.of("direct super-properties of r",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSuperObjectProperties(op("r"), true), set("s")),
            Arguments.of("direct sub-properties of f: p and q as one node",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSubObjectProperties(op("f"), true), set("p q")),
            Arguments.of("properties disjoint with u through the disjoint super-properties",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getDisjointObjectProperties(op("u")),
                set("k2", "v", OBJECT_BOTTOM)),
            Arguments.of("sub-properties of dd: dc by its one value",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSubDataProperties(dp("dd"), false),
                set("dc", DATA_BOTTOM)),
            Arguments.of("super-properties of the empty dE: every node",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getSuperDataProperties(dp("dE"), true),
                set("code", "dc", "dr", "ds", "hasAge", "level")),
            Arguments.of("data properties disjoint with dr (strings): the integer ones",
                (Function<OWLReasoner, NodeSet<?>>) r -> r.getDisjointDataProperties(dp("dr")),
                set("dc", "ds", "level", DATA_BOTTOM)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("nodeSets")
    void entailedNodeSets(String what, Function<OWLReasoner, NodeSet<?>> ask, Set<String> expected) {
        assertEquals(expected, nodes(ask.apply(reasoner)), what);
    }

    @Test
    void equivalentsGroupTheEmptyAndTheMutuallyIncluded() {
        assertEquals("p q", node(reasoner.getEquivalentObjectProperties(op("q"))));
        assertEquals(OBJECT_BOTTOM, node(reasoner.getEquivalentObjectProperties(op("e"))));
        assertEquals(DATA_BOTTOM, node(reasoner.getEquivalentDataProperties(dp("dE"))));
    }

    /** the top and bottom nodes hold every property equivalent to them by reasoning, not only the named one */
    @Test
    void topAndBottomPropertyNodesAreTheEntailedOnes() {
        assertEquals(OBJECT_BOTTOM, node(reasoner.getBottomObjectPropertyNode()));
        assertEquals(DATA_BOTTOM, node(reasoner.getBottomDataPropertyNode()));
        assertEquals("owl:topObjectProperty", node(reasoner.getTopObjectPropertyNode()));
        assertEquals("owl:topDataProperty", node(reasoner.getTopDataPropertyNode()));
        // one individual o is everything, and m relates it to itself: m relates every pair
        OWLReasoner everywhere = new KerrowReasonerFactory().createReasoner(Fixtures.ontology(
            "SubClassOf(owl:Thing ObjectOneOf(:o)) ObjectPropertyAssertion(:m :o :o) SubObjectPropertyOf(:w :m)"));
        try {
            assertEquals("ObjectInverseOf(m) m owl:topObjectProperty", node(everywhere.getTopObjectPropertyNode()));
            assertEquals("owl:bottomObjectProperty", node(everywhere.getBottomObjectPropertyNode()));
        } finally {
            everywhere.dispose();
        }
    }

    @Test
    void dataPropertyDomains() {
        OWLReasoner domains = new KerrowReasonerFactory().createReasoner(Fixtures.ontology(
            "DataPropertyDomain(:age :Person) SubClassOf(:Person :Agent) EquivalentClasses(:Agent :Actor)"));
        try {
            assertEquals(set("Person"), nodes(domains.getDataPropertyDomains(dp("age"), true)));
            assertEquals(set("Person", "Actor Agent", "owl:Thing"), nodes(domains.getDataPropertyDomains(dp("age"), false)));
        } finally {
            domains.dispose();
        }
    }

    @Test
    void hierarchyAndIsEntailedAgree() {
        assertTrue(reasoner.isEntailed(DF.getOWLSubObjectPropertyOfAxiom(op("r"), op("s"))));
        assertFalse(reasoner.isEntailed(DF.getOWLSubObjectPropertyOfAxiom(op("s"), op("r"))));
        assertTrue(reasoner.isEntailed(DF.getOWLEquivalentObjectPropertiesAxiom(op("p"), op("q"))));
        assertTrue(reasoner.isEntailed(DF.getOWLSubDataPropertyOfAxiom(dp("dc"), dp("dd"))));
        assertFalse(reasoner.isEntailed(DF.getOWLSubDataPropertyOfAxiom(dp("dd"), dp("dc"))));
        assertTrue(reasoner.isEntailed(DF.getOWLDisjointDataPropertiesAxiom(dp("dr"), dp("ds"))));
        assertFalse(reasoner.isEntailed(DF.getOWLDisjointDataPropertiesAxiom(dp("dr"), dp("dd"))));
    }

    @Test
    void dataValuesThatFollow() {
        OWLDatatype integer = OWL2Datatype.XSD_INTEGER.getDatatype(DF);
        assertEquals(Set.of(DF.getOWLLiteral("30", integer)), reasoner.getDataPropertyValues(ind("i"), dp("hasAge")));
        assertEquals(Set.of(DF.getOWLLiteral("30", integer)),
            reasoner.getDataPropertyValues(ind("i"), dp("hasNumber")));
        assertEquals(Set.of(DF.getOWLLiteral("30", integer), DF.getOWLLiteral("7", integer)),
            reasoner.getDataPropertyValues(ind("j"), dp("hasNumber")));
        assertEquals(Set.of(DF.getOWLLiteral("x")), reasoner.getDataPropertyValues(ind("i"), dp("code")));
        assertEquals(Set.of(DF.getOWLLiteral("3", integer)), reasoner.getDataPropertyValues(ind("i"), dp("level")));
        assertEquals(Set.of(), reasoner.getDataPropertyValues(ind("j"), dp("code")));
    }
}
