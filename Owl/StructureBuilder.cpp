/*
 * Builds an Ontology from the events of a syntax reader: constructors opened and closed, and IRIs,
 * literals, anonymous individuals and numbers between them. Two stacks carry the state: frames_
 * holds the open constructors, items_ the finished operands, and each frame remembers where its
 * operands begin. Opening a constructor checks only whether it may stand there; closing it checks
 * the operands against its signature in the constructor table, then replaces them by one item for
 * the parent or hands an axiom to the ontology. Ontology must be opened first, and nothing is
 * accepted after it closes. Errors leave through fail(), which throws ReadError with a position.
 */
#include "StructureBuilder.h"

#include <algorithm>
#include <unordered_map>

#include "IriResolve.h"

namespace owl {

// What a constructor does when it closes.
enum class Role : uint8_t {
	Ontology,
	Import,
	Annotation,
	Entity,      // Class(IRI), ObjectProperty(IRI), ...
	Expression,  // class, property and data range expressions
	Axiom,
	HasKey,      // an axiom whose operands come in two groups
	Rule,        // DLSafeRule: read, checked for balance, kept as an opaque axiom
	RuleInner,   // atoms, Body, Head, Variable: only inside a rule
	Group,       // the bare "(" of HasKey
};

// Operand signatures: one letter per operand sort, each optionally followed
// by '?' (optional), '*' (any number) or '+' (at least one); at most one
// operand may repeat. The sorts:
//   C class expression   K named class        P object property expression
//   O object property    H object property expression or chain
//   R data property      A annotation property D data range   T datatype
//   I individual         L literal            U IRI
//   V annotation value (IRI, anonymous individual, literal)
//   S annotation subject (IRI, anonymous individual)   E entity
struct Constructor {
	std::string_view name;
	Role role;
	uint8_t kind;  // the ExprKind or AxiomKind it builds
	// Empty where close() does not go through matchOperands(): HasKey and DatatypeRestriction
	// check their operands in code of their own, and the operands of rules are dropped unread.
	std::string_view signature;
	bool cardinality = false;  // the first operand is a number
};

namespace {

// ExprKind and AxiomKind share the one byte of Constructor::kind, so the value means nothing
// without the role beside it. close() casts it back to the enum that the role calls for.
constexpr uint8_t ek(ExprKind k) { return static_cast<uint8_t>(k); }
constexpr uint8_t ak(AxiomKind k) { return static_cast<uint8_t>(k); }

using EK = ExprKind;
using AK = AxiomKind;

// Rows are found by name, so their order is free, but each name must be unique because the index
// keeps the first of two equal ones. Role and kind must agree: an Axiom or HasKey row carries an
// AxiomKind, an Entity or Expression row an ExprKind.
const Constructor kConstructors[] = {
	{"Ontology", Role::Ontology, 0, ""},
	{"Import", Role::Import, 0, "U"},
	{"Annotation", Role::Annotation, 0, "AV"},
	// entities
	{"Class", Role::Entity, ek(EK::Class), "U"},
	{"Datatype", Role::Entity, ek(EK::Datatype), "U"},
	{"ObjectProperty", Role::Entity, ek(EK::ObjectProperty), "U"},
	{"DataProperty", Role::Entity, ek(EK::DataProperty), "U"},
	{"AnnotationProperty", Role::Entity, ek(EK::AnnotationProperty), "U"},
	{"NamedIndividual", Role::Entity, ek(EK::NamedIndividual), "U"},
	// property expressions
	{"ObjectInverseOf", Role::Expression, ek(EK::ObjectInverseOf), "O"},
	{"ObjectPropertyChain", Role::Expression, ek(EK::ObjectPropertyChain), "PP+"},
	// class expressions
	{"ObjectIntersectionOf", Role::Expression, ek(EK::ObjectIntersectionOf), "CC+"},
	{"ObjectUnionOf", Role::Expression, ek(EK::ObjectUnionOf), "CC+"},
	{"ObjectComplementOf", Role::Expression, ek(EK::ObjectComplementOf), "C"},
	{"ObjectOneOf", Role::Expression, ek(EK::ObjectOneOf), "I+"},
	{"ObjectSomeValuesFrom", Role::Expression, ek(EK::ObjectSomeValuesFrom), "PC"},
	{"ObjectAllValuesFrom", Role::Expression, ek(EK::ObjectAllValuesFrom), "PC"},
	{"ObjectHasValue", Role::Expression, ek(EK::ObjectHasValue), "PI"},
	{"ObjectHasSelf", Role::Expression, ek(EK::ObjectHasSelf), "P"},
	{"ObjectMinCardinality", Role::Expression, ek(EK::ObjectMinCardinality), "PC?", true},
	{"ObjectMaxCardinality", Role::Expression, ek(EK::ObjectMaxCardinality), "PC?", true},
	{"ObjectExactCardinality", Role::Expression, ek(EK::ObjectExactCardinality), "PC?", true},
	{"DataSomeValuesFrom", Role::Expression, ek(EK::DataSomeValuesFrom), "R+D"},
	{"DataAllValuesFrom", Role::Expression, ek(EK::DataAllValuesFrom), "R+D"},
	{"DataHasValue", Role::Expression, ek(EK::DataHasValue), "RL"},
	{"DataMinCardinality", Role::Expression, ek(EK::DataMinCardinality), "RD?", true},
	{"DataMaxCardinality", Role::Expression, ek(EK::DataMaxCardinality), "RD?", true},
	{"DataExactCardinality", Role::Expression, ek(EK::DataExactCardinality), "RD?", true},
	// data ranges
	{"DataIntersectionOf", Role::Expression, ek(EK::DataIntersectionOf), "DD+"},
	{"DataUnionOf", Role::Expression, ek(EK::DataUnionOf), "DD+"},
	{"DataComplementOf", Role::Expression, ek(EK::DataComplementOf), "D"},
	{"DataOneOf", Role::Expression, ek(EK::DataOneOf), "L+"},
	{"DatatypeRestriction", Role::Expression, ek(EK::DatatypeRestriction), ""},  // T (U L)+
	// axioms
	{"Declaration", Role::Axiom, ak(AK::Declaration), "E"},
	{"SubClassOf", Role::Axiom, ak(AK::SubClassOf), "CC"},
	{"EquivalentClasses", Role::Axiom, ak(AK::EquivalentClasses), "CC+"},
	{"DisjointClasses", Role::Axiom, ak(AK::DisjointClasses), "CC+"},
	{"DisjointUnion", Role::Axiom, ak(AK::DisjointUnion), "KCC+"},
	{"SubObjectPropertyOf", Role::Axiom, ak(AK::SubObjectPropertyOf), "HP"},
	{"EquivalentObjectProperties", Role::Axiom, ak(AK::EquivalentObjectProperties), "PP+"},
	{"DisjointObjectProperties", Role::Axiom, ak(AK::DisjointObjectProperties), "PP+"},
	{"InverseObjectProperties", Role::Axiom, ak(AK::InverseObjectProperties), "PP"},
	{"ObjectPropertyDomain", Role::Axiom, ak(AK::ObjectPropertyDomain), "PC"},
	{"ObjectPropertyRange", Role::Axiom, ak(AK::ObjectPropertyRange), "PC"},
	{"FunctionalObjectProperty", Role::Axiom, ak(AK::FunctionalObjectProperty), "P"},
	{"InverseFunctionalObjectProperty", Role::Axiom, ak(AK::InverseFunctionalObjectProperty), "P"},
	{"ReflexiveObjectProperty", Role::Axiom, ak(AK::ReflexiveObjectProperty), "P"},
	{"IrreflexiveObjectProperty", Role::Axiom, ak(AK::IrreflexiveObjectProperty), "P"},
	{"SymmetricObjectProperty", Role::Axiom, ak(AK::SymmetricObjectProperty), "P"},
	{"AsymmetricObjectProperty", Role::Axiom, ak(AK::AsymmetricObjectProperty), "P"},
	{"TransitiveObjectProperty", Role::Axiom, ak(AK::TransitiveObjectProperty), "P"},
	{"SubDataPropertyOf", Role::Axiom, ak(AK::SubDataPropertyOf), "RR"},
	{"EquivalentDataProperties", Role::Axiom, ak(AK::EquivalentDataProperties), "RR+"},
	{"DisjointDataProperties", Role::Axiom, ak(AK::DisjointDataProperties), "RR+"},
	{"DataPropertyDomain", Role::Axiom, ak(AK::DataPropertyDomain), "RC"},
	{"DataPropertyRange", Role::Axiom, ak(AK::DataPropertyRange), "RD"},
	{"FunctionalDataProperty", Role::Axiom, ak(AK::FunctionalDataProperty), "R"},
	{"DatatypeDefinition", Role::Axiom, ak(AK::DatatypeDefinition), "TD"},
	{"HasKey", Role::HasKey, ak(AK::HasKey), ""},
	{"SameIndividual", Role::Axiom, ak(AK::SameIndividual), "II+"},
	{"DifferentIndividuals", Role::Axiom, ak(AK::DifferentIndividuals), "II+"},
	{"ClassAssertion", Role::Axiom, ak(AK::ClassAssertion), "CI"},
	{"ObjectPropertyAssertion", Role::Axiom, ak(AK::ObjectPropertyAssertion), "PII"},
	{"NegativeObjectPropertyAssertion", Role::Axiom, ak(AK::NegativeObjectPropertyAssertion), "PII"},
	{"DataPropertyAssertion", Role::Axiom, ak(AK::DataPropertyAssertion), "RIL"},
	{"NegativeDataPropertyAssertion", Role::Axiom, ak(AK::NegativeDataPropertyAssertion), "RIL"},
	{"AnnotationAssertion", Role::Axiom, ak(AK::AnnotationAssertion), "ASV"},
	{"SubAnnotationPropertyOf", Role::Axiom, ak(AK::SubAnnotationPropertyOf), "AA"},
	{"AnnotationPropertyDomain", Role::Axiom, ak(AK::AnnotationPropertyDomain), "AU"},
	{"AnnotationPropertyRange", Role::Axiom, ak(AK::AnnotationPropertyRange), "AU"},
	// rules
	{"DLSafeRule", Role::Rule, ak(AK::Rule), ""},
	{"Body", Role::RuleInner, 0, ""},
	{"Head", Role::RuleInner, 0, ""},
	{"ClassAtom", Role::RuleInner, 0, ""},
	{"DataRangeAtom", Role::RuleInner, 0, ""},
	{"ObjectPropertyAtom", Role::RuleInner, 0, ""},
	{"DataPropertyAtom", Role::RuleInner, 0, ""},
	{"BuiltInAtom", Role::RuleInner, 0, ""},
	{"SameIndividualAtom", Role::RuleInner, 0, ""},
	{"DifferentIndividualsAtom", Role::RuleInner, 0, ""},
	{"Variable", Role::RuleInner, 0, ""},
};

// Kept out of the table, so that no name a reader passes to open() can produce it; openGroup()
// alone pushes it.
const Constructor kGroup{"(", Role::Group, 0, ""};

// Returns null for an unknown name, which open() turns into an error. The index is built once, on
// the first call; its keys and pointers refer to the static table and so stay valid for the whole
// run.
const Constructor* findConstructor(std::string_view name) {
	static const std::unordered_map<std::string_view, const Constructor*> index = [] {
		std::unordered_map<std::string_view, const Constructor*> map;
		for (const Constructor& c : kConstructors)
			map.emplace(c.name, &c);
		return map;
	}();
	auto it = index.find(name);
	return it == index.end() ? nullptr : it->second;
}

// The range tests here and in isDataRange() rest on the declaration order of ExprKind: the kinds
// between the two bounds must stay contiguous and of one sort. A new kind placed inside a range is
// accepted in that position at once, one placed outside is refused.
bool isClassExpression(ExprKind k) {
	return k == EK::Class || (k >= EK::ObjectIntersectionOf && k <= EK::DataExactCardinality);
}
bool isDataRange(ExprKind k) {
	return k == EK::Datatype || (k >= EK::DataIntersectionOf && k <= EK::DatatypeRestriction);
}
bool isObjectProperty(ExprKind k) { return k == EK::ObjectProperty || k == EK::ObjectInverseOf; }
bool isIndividual(ExprKind k) { return k == EK::NamedIndividual || k == EK::AnonymousIndividual; }
// Holds only while the entity kinds come first in ExprKind, with NamedIndividual the last of them.
bool isEntity(ExprKind k) { return k <= EK::NamedIndividual; }

bool sortAccepts(char sort, ExprKind k) {
	switch (sort) {
	case 'C': return isClassExpression(k);
	case 'K': return k == EK::Class;
	case 'P': return isObjectProperty(k);
	case 'O': return k == EK::ObjectProperty;
	case 'H': return isObjectProperty(k) || k == EK::ObjectPropertyChain;
	case 'R': return k == EK::DataProperty;
	case 'A': return k == EK::AnnotationProperty;
	case 'D': return isDataRange(k);
	case 'T': return k == EK::Datatype;
	case 'I': return isIndividual(k);
	case 'L': return k == EK::Literal;
	case 'U': return k == EK::Iri;
	case 'V': return k == EK::Iri || k == EK::AnonymousIndividual || k == EK::Literal;
	case 'S': return k == EK::Iri || k == EK::AnonymousIndividual;
	case 'E': return isEntity(k);
	}
	// A letter that is not listed accepts nothing, so a mistyped signature refuses every typed
	// operand in that position.
	return false;
}

// the entity an untyped IRI names in a position of this sort; Literal = none
ExprKind untypedAs(char sort) {
	switch (sort) {
	case 'C': case 'K': return EK::Class;
	case 'P': case 'O': case 'H': return EK::ObjectProperty;
	case 'R': return EK::DataProperty;
	case 'A': return EK::AnnotationProperty;
	case 'D': case 'T': return EK::Datatype;
	case 'I': return EK::NamedIndividual;
	case 'U': case 'V': case 'S': return EK::Iri;
	}
	// Reached for 'L' and 'E' among others. An IRI cannot stand for a literal, and inside a
	// Declaration a bare IRI does not tell which kind of entity is declared, so coerce() refuses
	// both.
	return EK::Literal;
}

std::string_view sortName(char sort) {
	switch (sort) {
	case 'C': return "a class expression";
	case 'K': return "a class";
	case 'P': return "an object property expression";
	case 'O': return "an object property";
	case 'H': return "an object property expression or chain";
	case 'R': return "a data property";
	case 'A': return "an annotation property";
	case 'D': return "a data range";
	case 'T': return "a datatype";
	case 'I': return "an individual";
	case 'L': return "a literal";
	case 'U': return "an IRI";
	case 'V': return "an IRI, anonymous individual or literal";
	case 'S': return "an IRI or anonymous individual";
	case 'E': return "an entity";
	}
	return "an operand";
}

// One operand sort with the range of how often it may occur: "C" gives 1 to 1, "C?" gives 0 to 1,
// "C+" gives 1 to kMany.
struct SigToken {
	char sort;
	uint32_t min, max;
};
constexpr uint32_t kMany = UINT32_MAX;

// no signature has more than four operand sorts
struct Signature {
	// A fixed array spares an allocation each time a constructor closes. push_back() does not
	// check the bound, so a signature must stay within eight sorts.
	SigToken tokens[8];
	size_t count = 0;
	size_t size() const { return count; }
	const SigToken& operator[](size_t i) const { return tokens[i]; }
	const SigToken* begin() const { return tokens; }
	const SigToken* end() const { return tokens + count; }
	void push_back(SigToken t) { tokens[count++] = t; }
};

// "KCC+" becomes K once, C once and C at least once, so DisjointUnion needs three operands or
// more. The suffix is stepped over together with its letter; otherwise it would be read as a sort
// of its own.
Signature parseSignature(std::string_view sig) {
	Signature tokens;
	for (size_t i = 0; i < sig.size(); ++i) {
		SigToken t{sig[i], 1, 1};
		if (i + 1 < sig.size()) {
			switch (sig[i + 1]) {
			case '?': t.min = 0; ++i; break;
			case '*': t.min = 0; t.max = kMany; ++i; break;
			case '+': t.max = kMany; ++i; break;
			}
		}
		tokens.push_back(t);
	}
	return tokens;
}

std::string operandCountText(const Signature& tokens) {
	uint32_t min = 0;
	// Wider than the counts it adds up: for "CC+" the sum is 1 + UINT32_MAX, which would wrap to 0
	// in 32 bits. As it is, "CC+" reads "at least 2", "PC?" reads "1 to 2" and "CC" reads "2".
	uint64_t max = 0;
	for (const SigToken& t : tokens) {
		min += t.min;
		max += t.max;
	}
	if (max >= kMany)
		return "at least " + std::to_string(min);
	if (min == max)
		return std::to_string(min);
	return std::to_string(min) + " to " + std::to_string(max);
}

bool validLanguageTag(std::string_view tag) {
	// letters (1 to 8), then "-" subtags of letters and digits (1 to 8)
	size_t i = 0, run = 0;
	bool first = true;
	// Runs one step past the last character, so that the end closes a subtag just as '-' does. An
	// empty tag, "en-" and "en--x" all fail on an empty run; "en-419" passes because digits are
	// allowed after the first subtag, while "4en" fails.
	for (; i <= tag.size(); ++i) {
		if (i == tag.size() || tag[i] == '-') {
			if (run == 0 || run > 8)
				return false;
			run = 0;
			first = false;
			continue;
		}
		char c = tag[i];
		bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
		bool digit = c >= '0' && c <= '9';
		if (!(letter || (digit && !first)))
			return false;
		++run;
	}
	return true;
}

// Changes ASCII letters only, independent of the locale. Language tags are stored in this form, so
// "en-GB" and "en-gb" give the same literal.
std::string lowered(std::string_view text) {
	std::string out(text);
	for (char& c : out)
		if (c >= 'A' && c <= 'Z')
			c = static_cast<char>(c - 'A' + 'a');
	return out;
}

}  // namespace

StructureBuilder::StructureBuilder(Ontology& into, const std::string& source, Dialect dialect)
    : ont_(into), source_(source), dialect_(dialect),
      xsdString_(into.intern(vocab::xsdString)), plainLiteral_(into.intern(vocab::plainLiteral)) {}

// Never returns. Callers depend on that: open() uses the constructor after its null check without
// an else, and several switch cases end in fail() with neither break nor return.
void StructureBuilder::fail(SourcePos pos, const std::string& message) const {
	throw ReadError(source_, pos, message);
}

bool StructureBuilder::inOntologyBody() const {
	return !frames_.empty() && frames_.back().ctor->role == Role::Ontology;
}

// Looking at the innermost frame is enough at any depth, because open() gives every frame nested
// in a rule the RuleInner role, whatever constructor was named.
bool StructureBuilder::skipping() const {
	if (frames_.empty())
		return false;
	Role r = frames_.back().ctor->role;
	return r == Role::Rule || r == Role::RuleInner;
}

// Checks the place of a constructor, not its operands: those are not known until close(). The
// rules for the place depend on the parent frame alone, apart from the dialect and, for Import,
// what the ontology has already seen.
void StructureBuilder::open(std::string_view name, SourcePos pos) {
	if (finished_)
		fail(pos, "text after the end of the ontology");
	const Constructor* ctor = findConstructor(name);
	if (!ctor)
		fail(pos, "unknown constructor '" + std::string(name) + "'");
	if (frames_.size() >= maxNesting)
		fail(pos, "nesting deeper than " + std::to_string(maxNesting) + " levels");
	if (frames_.empty()) {
		if (ctor->role != Role::Ontology)
			fail(pos, "expected Ontology, found '" + std::string(name) + "'");
	} else if (skipping()) {
		// inside a rule every constructor is read for balance only
		if (ctor->role == Role::Ontology || ctor->role == Role::Axiom || ctor->role == Role::HasKey ||
		    ctor->role == Role::Rule || ctor->role == Role::Import)
			fail(pos, "'" + std::string(name) + "' cannot stand inside a rule");
		// The marker is pushed before the annotation's own frame and is the one thing a rule
		// leaves on items_, so close() can tell from the item count whether the rule was
		// annotated. An annotation deeper inside has a RuleInner parent and leaves no marker.
		if (ctor->role == Role::Annotation && frames_.back().ctor->role == Role::Rule)
			items_.push_back(Item{ItemTag::Annotation, 0, pos});  // the rule is annotated
		frames_.push_back(Frame{ctor, static_cast<uint32_t>(items_.size()), pos});
		// mark the frame as a rule-inner one whatever its name
		static const Constructor ruleInner{"", Role::RuleInner, 0, ""};
		// With its real constructor the frame would reach the operand checks in close() and fail
		// there, since push() drops all operands inside a rule.
		frames_.back().ctor = &ruleInner;
		return;
	} else {
		const Frame& parent = frames_.back();
		Role pr = parent.ctor->role;
		switch (ctor->role) {
		case Role::Ontology:
			fail(pos, "Ontology inside an ontology");
		case Role::Import:
		case Role::Axiom:
		case Role::HasKey:
		case Role::Rule:
			if (pr != Role::Ontology)
				fail(pos, "'" + std::string(name) + "' stands only at the top of the ontology");
			break;
		case Role::Annotation:
			if (pr != Role::Ontology && pr != Role::Axiom && pr != Role::HasKey && pr != Role::Annotation)
				fail(pos, "an annotation stands only at the start of an axiom or annotation");
			break;
		case Role::Entity:
			// Functional syntax writes a bare IRI as an operand and takes its type from the
			// position, so a typed entity is left to Declaration. The other dialect may write
			// typed entities wherever operands stand.
			if (dialect_ == Dialect::Functional &&
			    !(pr == Role::Axiom && parent.ctor->kind == ak(AK::Declaration)))
				fail(pos, "'" + std::string(name) + "(...)' stands only inside a Declaration");
			[[fallthrough]];
		case Role::Expression:
			if (pr == Role::Ontology)
				fail(pos, "expected an axiom, found '" + std::string(name) + "'");
			break;
		case Role::RuleInner:
			fail(pos, "'" + std::string(name) + "' stands only inside a DLSafeRule");
		case Role::Group:
			break;
		}
		if (pr == Role::Ontology) {
			Frame& onto = frames_.back();
			if (ctor->role == Role::Import && onto.sawContent)
				fail(pos, "Import after annotations or axioms");
			onto.headerItems = 2;  // no ontology IRI after this
			// An Import does not count as content, so several can follow each other. An annotation
			// or an axiom does, and from then on Import is refused.
			onto.sawContent = onto.sawContent || ctor->role != Role::Import;
		}
	}
	// Whatever is pushed onto items_ from here on belongs to this constructor, until close() takes
	// everything from firstItem to the end.
	frames_.push_back(Frame{ctor, static_cast<uint32_t>(items_.size()), pos});
}

void StructureBuilder::openGroup(SourcePos pos) {
	if (frames_.size() >= maxNesting)
		fail(pos, "nesting deeper than " + std::to_string(maxNesting) + " levels");
	if (frames_.empty() || frames_.back().ctor->role != Role::HasKey)
		fail(pos, "a bare '(' stands only in HasKey");
	// Pushed before the frame, so the marker lies outside the group's own items and remains when
	// the group closes. HasKey(C (P1 P2) (R1)) thus leaves the flat run C, begin, P1, P2, end,
	// begin, R1, end for closeHasKey().
	items_.push_back(Item{ItemTag::GroupBegin, 0, pos});
	frames_.push_back(Frame{&kGroup, static_cast<uint32_t>(items_.size()), pos});
}

// Ends the places for the ontology IRI and version IRI even when fewer than two were given; a bare
// IRI after that is an error. Does nothing while another constructor is open.
void StructureBuilder::closeHeader() {
	if (inOntologyBody())
		frames_.back().headerItems = 2;
}

// The one way in for simple operands. Inside a rule they are dropped, directly inside the ontology
// only its two leading IRIs are taken, and elsewhere they wait on items_ for the close() of their
// constructor.
void StructureBuilder::push(Item item) {
	if (frames_.empty())
		fail(item.pos, finished_ ? "text after the end of the ontology" : "expected Ontology");
	if (skipping())
		return;
	Frame& top = frames_.back();
	if (top.ctor->role == Role::Ontology) {
		// the ontology IRI and version IRI come first; everything else is an axiom
		if (item.tag != ItemTag::Iri || top.sawContent || top.headerItems >= 2)
			fail(item.pos, "expected an axiom");
		// headerItems counts the IRIs taken so far: at 0 the IRI becomes the ontology IRI, at 1
		// the version IRI, and at 2 the test above refuses any other.
		IriId id = item.value;
		(top.headerItems++ == 0 ? ont_.ontologyIri : ont_.versionIri) = ont_.iri(id);
		return;
	}
	items_.push_back(item);
}

// every IRI the readers hand over is absolute and free of the characters
// that cannot stand in one, so that the writer's text always reads back
void StructureBuilder::checkIri(std::string_view iri, SourcePos pos) const {
	for (char c : iri)
		if (isForbiddenInIri(static_cast<unsigned char>(c)))
			fail(pos, "malformed IRI <" + std::string(iri) + ">: character 0x" +
			              "0123456789ABCDEF"[(static_cast<unsigned char>(c) >> 4)] +
			              "0123456789ABCDEF"[c & 0xF] + " is not allowed in an IRI");
	if (!hasScheme(iri))
		fail(pos, "malformed IRI <" + std::string(iri) + ">: not an absolute IRI (no scheme)");
}

// Unlike the other operands, an IRI is checked and interned even inside a rule, where push() then
// drops it. A malformed IRI in a rule is therefore still an error.
void StructureBuilder::iri(std::string_view fullIri, SourcePos pos) {
	checkIri(fullIri, pos);
	push(Item{ItemTag::Iri, ont_.intern(fullIri), pos});
}

void StructureBuilder::anonymous(std::string_view label, SourcePos pos) {
	if (skipping())
		return;
	// a blank-node label: "_:" and characters the functional syntax can write back
	bool wellFormed = label.size() > 2 && label.substr(0, 2) == "_:";
	// The cut is limited to the label's length because substr() throws when it starts past the
	// end, as it would for an empty label or a single character.
	for (char c : label.substr(std::min<size_t>(2, label.size())))
		if (isForbiddenInIri(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == '=' ||
		    c == '@' || c == '#')
			wellFormed = false;
	if (!wellFormed)
		fail(pos, "malformed anonymous individual '" + std::string(label) + "'");
	push(Item{ItemTag::Expr, ont_.entity(EK::AnonymousIndividual, label), pos});
}

// Brings the different spellings of a literal to one form: without datatype or tag it is an
// xsd:string, and with a tag it is an rdf:PlainLiteral whose tag is held apart. So "a"@EN,
// "a@en"^^rdf:PlainLiteral and "a"@en typed rdf:langString all become "a" with tag "en".
void StructureBuilder::literal(std::string_view lexical, std::string_view datatype,
                               std::string_view lang, SourcePos pos) {
	if (skipping())
		return;
	if (!lang.empty() && !validLanguageTag(lang))
		fail(pos, "malformed language tag '" + std::string(lang) + "'");
	std::string_view dt = datatype;
	if (dt.empty())
		dt = lang.empty() ? vocab::xsdString : vocab::plainLiteral;
	else if (!lang.empty() && dt != vocab::plainLiteral && dt != vocab::langString)
		fail(pos, "a literal with a language tag cannot have datatype " + std::string(dt));
	if (!datatype.empty())
		checkIri(datatype, pos);
	std::string tag = lowered(lang);
	// Only without a separate tag is the text split, and at its last '@': "a@b@en" gives "a@b"
	// with tag "en". When the reader passes a tag, an '@' in the text is plain content.
	if (dt == vocab::plainLiteral && tag.empty()) {
		// "text@lang"^^rdf:PlainLiteral is "text"@lang; "text@" is "text"
		size_t at = lexical.rfind('@');
		if (at == std::string_view::npos)
			fail(pos, "malformed literal: an rdf:PlainLiteral needs '@' before its language tag");
		tag = lowered(lexical.substr(at + 1));
		lexical = lexical.substr(0, at);
		if (!tag.empty() && !validLanguageTag(tag))
			fail(pos, "malformed language tag '" + tag + "'");
		if (tag.empty())
			dt = vocab::xsdString;
	}
	// Must come after the split above, which would otherwise cut the text of an untagged
	// rdf:langString at its last '@'.
	if (dt == vocab::langString)
		dt = vocab::plainLiteral;
	push(Item{ItemTag::Expr, ont_.literal(lexical, dt, tag), pos});
}

void StructureBuilder::number(std::string_view digits, SourcePos pos) {
	if (skipping())
		return;
	constexpr uint64_t limit = 2147483647;
	if (digits.empty())
		fail(pos, "malformed cardinality ''");
	uint64_t value = 0;
	for (char c : digits) {
		if (c < '0' || c > '9')
			fail(pos, "malformed cardinality '" + std::string(digits) + "'");
		// Stops growing once past the limit, so a digit string of any length cannot overflow: the
		// largest value reached is 21474836479. The loop still runs on, so that a stray character
		// later in the text is reported as malformed.
		if (value <= limit)
			value = value * 10 + uint64_t(c - '0');
	}
	if (value > limit)
		fail(pos, "cardinality " + std::string(digits) + " above 2^31-1 (2147483647)");
	push(Item{ItemTag::Number, static_cast<uint32_t>(value), pos});
}

// Turns one item into an expression of the wanted sort. A typed operand must already fit; a bare
// IRI becomes the entity its position calls for, so in ClassAssertion(x x) the same IRI is first a
// class and then an individual.
ExprId StructureBuilder::coerce(const Item& item, char sort, const Constructor& ctor) const {
	std::string where = std::string(ctor.name) + ": expected " + std::string(sortName(sort));
	switch (item.tag) {
	case ItemTag::Expr: {
		ExprKind k = ont_.expr(item.value).kind;
		if (!sortAccepts(sort, k))
			fail(item.pos, where + ", found " + std::string(exprKindName(k)));
		return item.value;
	}
	case ItemTag::Iri: {
		ExprKind k = untypedAs(sort);
		if (k == EK::Literal)
			fail(item.pos, where + ", found an IRI");
		return ont_.entity(k, item.value);
	}
	case ItemTag::Number: fail(item.pos, where + ", found a number");
	case ItemTag::Annotation: fail(item.pos, where + ", found an annotation (annotations come first)");
	case ItemTag::GroupBegin:
	case ItemTag::GroupEnd: fail(item.pos, where + ", found a '(' group");
	}
	fail(item.pos, where);
}

std::vector<ExprId> StructureBuilder::matchOperands(const Frame& frame, size_t first, size_t end) const {
	const Constructor& ctor = *frame.ctor;
	// Leading annotations of axioms and annotations have been skipped by the caller, so one found
	// here stands in a wrong place. Testing this first gives a message about the order instead of
	// a wrong operand count.
	for (size_t i = first; i < end; ++i)
		if (items_[i].tag == ItemTag::Annotation)
			fail(items_[i].pos, std::string(ctor.name) + ": an annotation after the operands "
			                                             "(annotations come first)");
	Signature tokens = parseSignature(ctor.signature);
	size_t n = end - first;
	// Operands of fixed count are summed, and the single variable one, at index var, takes what is
	// left; var equal to the size means there is none. For "R+D" with three operands fixed is 1,
	// so R takes two and D the last. With two variable operands in a signature this would not
	// work.
	size_t fixed = 0, var = tokens.size();
	for (size_t t = 0; t < tokens.size(); ++t) {
		if (tokens[t].min != tokens[t].max)
			var = t;
		else
			fixed += tokens[t].min;
	}
	// The lower bound is tested first, so n - fixed cannot wrap below zero in the test of the
	// upper bound.
	bool fits = var == tokens.size() ? n == fixed
	                                 : n >= fixed + tokens[var].min && n - fixed <= tokens[var].max;
	if (!fits)
		fail(frame.pos, std::string(ctor.name) + " takes " + operandCountText(tokens) +
		                    " operand(s), found " + std::to_string(n));
	std::vector<ExprId> args;
	args.reserve(n);
	size_t i = first;
	for (size_t t = 0; t < tokens.size(); ++t) {
		size_t count = t == var ? n - fixed : tokens[t].min;
		for (size_t c = 0; c < count; ++c, ++i)
			args.push_back(coerce(items_[i], tokens[t].sort, ctor));
	}
	return args;
}

// Returns the index of the first item after the leading annotations. It reads up to the end of
// items_, so it must run before the frame's items are cut off.
size_t StructureBuilder::skipAnnotations(const Frame& frame, bool& annotated) const {
	size_t i = frame.firstItem;
	while (i < items_.size() && items_[i].tag == ItemTag::Annotation)
		++i;
	annotated = i != frame.firstItem;
	return i;
}

void StructureBuilder::closeHasKey(const Frame& frame, size_t first, Axiom& axiom) const {
	const Constructor& ctor = *frame.ctor;
	size_t end = items_.size();
	if (first == end)
		fail(frame.pos, "HasKey: expected a class expression");
	axiom.args.push_back(coerce(items_[first], 'C', ctor));
	std::vector<ExprId> objects, data;
	size_t i = first + 1;
	if (i < end && items_[i].tag == ItemTag::GroupBegin) {
		// functional syntax: ( object properties ) ( data properties )
		for (int group = 0; group < 2; ++group) {
			// Both groups have to be written, even when one is empty: HasKey(C (P) ()) is read,
			// HasKey(C (P)) is not.
			if (i >= end || items_[i].tag != ItemTag::GroupBegin)
				fail(frame.pos, "HasKey: expected a '(' group of " +
				                    std::string(group == 0 ? "object" : "data") + " properties");
			// The end marker is sure to come: HasKey cannot close while a group is open, and
			// closing the group pushes the marker. Groups do not nest either, since openGroup()
			// wants HasKey as the direct parent.
			for (++i; i < end && items_[i].tag != ItemTag::GroupEnd; ++i)
				(group == 0 ? objects : data).push_back(coerce(items_[i], group == 0 ? 'P' : 'R', ctor));
			++i;  // the GroupEnd
		}
		if (i < end)
			fail(items_[i].pos, "HasKey: unexpected operand after the property groups");
	} else if (dialect_ == Dialect::Functional) {
		fail(i < end ? items_[i].pos : frame.pos, "HasKey: expected a '(' group of object properties");
	} else {
		// OWL/XML: typed properties, object properties first
		for (; i < end; ++i) {
			const Item& item = items_[i];
			// Only an operand already typed as a data property counts as one; a bare IRI is taken
			// as an object property.
			bool isData = item.tag == ItemTag::Expr && ont_.expr(item.value).kind == EK::DataProperty;
			if (!isData && !data.empty())
				fail(item.pos, "HasKey: object properties come before data properties");
			(isData ? data : objects).push_back(coerce(item, isData ? 'R' : 'P', ctor));
		}
	}
	// Marks the border inside the flat argument list. For class C, object properties P1 and P2 and
	// data property R1 the list is C, P1, P2, R1 and the count is 2, so the data properties begin
	// at index 3.
	axiom.keyObjectCount = static_cast<uint32_t>(objects.size());
	axiom.args.insert(axiom.args.end(), objects.begin(), objects.end());
	axiom.args.insert(axiom.args.end(), data.begin(), data.end());
}

// Ends the innermost constructor. Entities, expressions and annotations shrink to one item for the
// parent; axioms, rules and imports go to the ontology and leave nothing on items_.
void StructureBuilder::close(SourcePos pos) {
	if (frames_.empty())
		fail(pos, finished_ ? "text after the end of the ontology" : "unbalanced ')'");
	// Copied because the frame is popped before its fields are read. After the pop,
	// inOntologyBody() speaks of the parent, which the end of this method relies on.
	Frame frame = frames_.back();
	frames_.pop_back();
	const Constructor& ctor = *frame.ctor;
	size_t end = items_.size();
	Item result{ItemTag::Expr, 0, frame.pos};
	switch (ctor.role) {
	case Role::Ontology:
		finished_ = true;
		return;
	case Role::Group:
		// The group's items are not cut off: closeHasKey() reads them between the two markers.
		items_.push_back(Item{ItemTag::GroupEnd, 0, pos});
		return;
	case Role::RuleInner:
		return;
	case Role::Rule: {
		Axiom axiom{};
		axiom.kind = AK::Rule;
		axiom.pos = frame.pos;
		axiom.annotated = end > frame.firstItem;  // only annotations are kept inside a rule
		items_.resize(frame.firstItem);
		ont_.addAxiom(std::move(axiom));
		return;
	}
	case Role::Import: {
		std::vector<ExprId> args = matchOperands(frame, frame.firstItem, end);
		ont_.imports.push_back(ont_.iri(ont_.expr(args[0]).iri));
		items_.resize(frame.firstItem);
		return;
	}
	case Role::Entity: {
		if (end - frame.firstItem != 1 || items_[frame.firstItem].tag != ItemTag::Iri)
			fail(frame.pos, std::string(ctor.name) + " takes one IRI");
		result.value = ont_.entity(static_cast<ExprKind>(ctor.kind), items_[frame.firstItem].value);
		break;
	}
	case Role::Expression: {
		size_t first = frame.firstItem;
		uint32_t cardinality = 0;
		// The number is taken off first, so the signature describes only the rest: in
		// ObjectMinCardinality(2 P C) the operands P and C are matched against "PC?".
		if (ctor.cardinality) {
			if (first == end || items_[first].tag != ItemTag::Number)
				fail(frame.pos, std::string(ctor.name) + ": expected a cardinality first");
			cardinality = items_[first++].value;
		}
		std::vector<ExprId> args;
		if (ctor.kind == ek(EK::DatatypeRestriction)) {
			size_t n = end - first;
			// One datatype and k pairs make 1 + 2k operands, hence an odd number of at least 3.
			// Counted from the datatype at 0, facets stand at odd places and values at even ones.
			if (n < 3 || n % 2 == 0)
				fail(frame.pos, "DatatypeRestriction takes a datatype and facet-value pairs, found " +
				                    std::to_string(n) + " operand(s)");
			args.push_back(coerce(items_[first], 'T', ctor));
			for (size_t i = first + 1; i < end; ++i)
				args.push_back(coerce(items_[i], (i - first) % 2 == 1 ? 'U' : 'L', ctor));
		} else {
			args = matchOperands(frame, first, end);
		}
		result.value = ont_.node(static_cast<ExprKind>(ctor.kind), std::move(args), cardinality);
		break;
	}
	case Role::Annotation: {
		bool nested = false;
		size_t first = skipAnnotations(frame, nested);
		// Called for its checks alone. What an annotation says is not kept; its parent sees only a
		// marker that there was one.
		matchOperands(frame, first, end);
		result.tag = ItemTag::Annotation;
		break;
	}
	case Role::Axiom:
	case Role::HasKey: {
		Axiom axiom{};
		axiom.kind = static_cast<AxiomKind>(ctor.kind);
		axiom.pos = frame.pos;
		size_t first = skipAnnotations(frame, axiom.annotated);
		if (ctor.role == Role::HasKey)
			closeHasKey(frame, first, axiom);
		else
			axiom.args = matchOperands(frame, first, end);
		items_.resize(frame.firstItem);
		ont_.addAxiom(std::move(axiom));
		return;
	}
	}
	// The operands give way to the one result: in SubClassOf(A ObjectComplementOf(B)) the items A,
	// B become A and the complement when the inner constructor closes, so SubClassOf finds two
	// operands.
	items_.resize(frame.firstItem);
	if (inOntologyBody())
		return;  // an ontology annotation: parsed, not kept
	items_.push_back(result);
}

}  // namespace owl
