// Which IRIs are classes, datatypes, object, data or annotation properties,
// or individuals: first from rdf:type declarations, then inferred from use
// where a file leaves its entities undeclared, as the OWL API reads them
// (a property restricted to a datatype or given a datatype range is a data
// property, one restricted to a class or given a class range an object
// property; a property known by nothing but its plain uses is an annotation).
#include "RdfMapper.h"

namespace owl::rdf {

bool Mapper::mark(NodeId n, uint8_t bits) {
	if (n >= types_.size() || (types_[n] & bits) == bits)
		return false;
	types_[n] |= bits;
	return true;
}

void Mapper::presetBuiltins() {
	for (NodeId ann : {v_.rdfs_label, v_.rdfs_comment, v_.rdfs_seeAlso, v_.rdfs_isDefinedBy, v_.owl_deprecated,
	                   v_.owl_versionInfo, v_.owl_priorVersion, v_.owl_backwardCompatibleWith,
	                   v_.owl_incompatibleWith})
		mark(ann, TAnnotation);
	mark(v_.owl_Thing, TClass);
	mark(v_.owl_Nothing, TClass);
	mark(v_.owl_topObjectProperty, TObject);
	mark(v_.owl_bottomObjectProperty, TObject);
	mark(v_.owl_topDataProperty, TData);
	mark(v_.owl_bottomDataProperty, TData);
	for (NodeId n = 0; n < graph_.nodeCount(); ++n)
		if (graph_.isIri(n) && isBuiltinDatatype(graph_.node(n).text))
			mark(n, TDatatype);
}

void Mapper::readDeclarations() {
	for (uint32_t i : graph_.withPredicate(v_.rdf_type)) {
		const Triple& t = graph_.triples()[i];
		if (!graph_.isIri(t.s))
			continue;
		NodeId o = t.o;
		if (o == v_.owl_Class || o == v_.rdfs_Class || o == v_.owl_DeprecatedClass)
			mark(t.s, TClass);
		else if (o == v_.rdfs_Datatype || o == v_.owl_DataRange)
			mark(t.s, TDatatype);
		else if (o == v_.owl_ObjectProperty || o == v_.owl_InverseFunctionalProperty ||
		         o == v_.owl_TransitiveProperty || o == v_.owl_SymmetricProperty ||
		         o == v_.owl_AsymmetricProperty || o == v_.owl_AntisymmetricProperty || o == v_.owl_ReflexiveProperty ||
		         o == v_.owl_IrreflexiveProperty)
			mark(t.s, TObject);
		else if (o == v_.owl_DatatypeProperty)
			mark(t.s, TData);
		else if (o == v_.owl_AnnotationProperty || o == v_.owl_OntologyProperty)
			mark(t.s, TAnnotation);
		else if (o == v_.owl_NamedIndividual || o == v_.owl_Thing)
			mark(t.s, TIndividual);
		else if (graph_.isIri(o) && !isReserved(graph_.node(o).text))
			mark(t.s, TIndividual);
	}
}

bool Mapper::dataLike(NodeId n) const {
	// walks down first operands only: bounded by the graph, no recursion
	for (size_t steps = 0; steps <= graph_.nodeCount(); ++steps) {
		if (graph_.isIri(n))
			return is(n, TDatatype);
		if (!graph_.isBlank(n))
			return false;
		if (graph_.has(n, v_.rdf_type, v_.rdfs_Datatype) || graph_.has(n, v_.rdf_type, v_.owl_DataRange) ||
		    graph_.object(n, v_.owl_datatypeComplementOf) != noNode || graph_.object(n, v_.owl_dataComplementOf) != noNode ||
		    graph_.object(n, v_.owl_onDatatype) != noNode ||
		    (graph_.object(n, v_.owl_onDataRange) != noNode && graph_.object(n, v_.owl_onProperty) == noNode))
			return true;
		NodeId members = graph_.object(n, v_.owl_oneOf);
		if (members != noNode)
			return graph_.isLiteral(graph_.object(members, v_.rdf_first));
		members = graph_.object(n, v_.owl_intersectionOf);
		if (members == noNode)
			members = graph_.object(n, v_.owl_unionOf);
		if (members == noNode)
			return false;
		n = graph_.object(members, v_.rdf_first);
	}
	return false;
}

bool Mapper::restrictionIsData(NodeId r) const {
	if (graph_.object(r, v_.owl_onProperties) != noNode)
		return true;
	NodeId p = graph_.object(r, v_.owl_onProperty);
	if (graph_.isIri(p) && is(p, TData) != is(p, TObject))
		return is(p, TData);
	if (graph_.object(r, v_.owl_onDataRange) != noNode)
		return true;
	if (graph_.object(r, v_.owl_onClass) != noNode)
		return false;
	for (NodeId filler : {graph_.object(r, v_.owl_someValuesFrom), graph_.object(r, v_.owl_allValuesFrom)})
		if (filler != noNode)
			return dataLike(filler);
	NodeId value = graph_.object(r, v_.owl_hasValue);
	return value != noNode && graph_.isLiteral(value);
}

bool Mapper::inferFrom(const Triple& t) {
	const NodeId s = t.s, p = t.p, o = t.o;
	bool changed = false;
	if (p == v_.owl_onProperty) {
		// a restriction says what its property is by its filler
		bool typed = is(o, TObject | TData);
		if (!typed || !graph_.isIri(o)) {
			bool data = restrictionIsData(s);
			bool object = !data && (graph_.object(s, v_.owl_onClass) != noNode ||
			                        graph_.object(s, v_.owl_someValuesFrom) != noNode ||
			                        graph_.object(s, v_.owl_allValuesFrom) != noNode ||
			                        graph_.object(s, v_.owl_hasSelf) != noNode || graph_.has(s, v_.rdf_type, v_.owl_SelfRestriction) ||
			                        (graph_.object(s, v_.owl_hasValue) != noNode &&
			                         !graph_.isLiteral(graph_.object(s, v_.owl_hasValue))));
			if (data || object)
				changed |= mark(o, data ? TData : TObject);
		}
	} else if (p == v_.owl_equivalentClass) {
		if (dataLike(s) || dataLike(o)) {
			changed |= mark(s, graph_.isIri(s) ? TDatatype : 0);
			changed |= graph_.isIri(o) && mark(o, TDatatype);
		}
	} else if (p == v_.rdfs_range) {
		// the range says the kind; a class range makes even a declared data
		// property an object property too (punned), as the OWL API reads it
		if (is(s, TAnnotation) && !is(s, TObject | TData))
			return false;
		if (dataLike(o))
			changed |= !is(s, TObject | TData) && mark(s, TData);
		else if (is(o, TClass) || graph_.isBlank(o))
			changed |= mark(s, TObject);
	} else if (p == v_.rdfs_subPropertyOf || p == v_.owl_equivalentProperty || p == v_.owl_propertyDisjointWith ||
	           p == v_.owl_disjointObjectProperties || p == v_.owl_disjointDataProperties) {
		// the two ends of a property axiom are of one kind
		const uint8_t kinds = TObject | TData | TAnnotation;
		if (graph_.isIri(s) && graph_.isIri(o)) {
			if (!is(s, kinds))
				changed |= mark(s, types_[o] & kinds);
			if (!is(o, kinds))
				changed |= mark(o, types_[s] & kinds);
		}
	} else if (p == v_.owl_inverseOf) {
		changed |= mark(s, TObject) | mark(o, TObject);
	} else if (p == v_.owl_sameAs || p == v_.owl_differentFrom) {
		changed |= mark(s, TIndividual) | mark(o, TIndividual);
	} else if (p == v_.owl_hasValue) {
		if (!graph_.isLiteral(o))
			changed |= mark(o, TIndividual);
	}
	return changed;
}

void Mapper::inferTypes() {
	// rules feed each other (a sub-property takes its super's kind), so run to
	// a fixpoint; each round is linear and marks only add bits, so it ends
	for (int round = 0; round < 16; ++round) {
		bool changed = false;
		for (const Triple& t : graph_.triples())
			changed |= inferFrom(t);
		for (NodeId chainOwner : {v_.owl_propertyChainAxiom})
			for (uint32_t i : graph_.withPredicate(chainOwner)) {
				const Triple& t = graph_.triples()[i];
				changed |= mark(t.s, TObject);
				for (NodeId member : list(t.o))
					changed |= graph_.isIri(member) && mark(member, TObject);
			}
		if (!changed)
			break;
	}
}

}  // namespace owl::rdf
