// rdf:Lists and the expressions blank nodes stand for. Both are walked with
// explicit stacks, never the C++ call stack, so a 100,000-deep expression or
// a long list costs memory, not a crash; a list or expression that reaches
// itself again is a ReadError naming the node, never a hang.
#include "RdfMapper.h"

#include <charconv>

namespace owl::rdf {

// The three low bits carry the context and the rest the node, so every Ctx value must stay below 8
// or keys of neighbouring nodes would collide. Node 5 in a context of value 2 gives 5 * 8 + 2 =
// 42. The context belongs in the key because one blank node may be read both as a class and as a
// data range, with different results.
static uint64_t memoKey(NodeId n, Ctx ctx) { return (uint64_t(n) << 3) | uint64_t(ctx); }

// Returns the members in list order, duplicates kept; rdf:nil as the head gives an empty vector.
// Visited cells are stamped in listMark_ with the number of the current walk, so a new walk starts
// by raising listWalk_ instead of clearing the whole array.
std::vector<NodeId> Mapper::list(NodeId head) {
	std::vector<NodeId> members;
	if (++listWalk_ == 0) {  // the stamp wrapped: forget every old walk
		// After a wrap, a mark left by a much earlier walk could equal a new stamp and report a
		// cycle that is not there. Numbering restarts at 1 because 0 means never visited.
		std::fill(listMark_.begin(), listMark_.end(), 0);
		listWalk_ = 1;
	}
	for (NodeId n = head; n != v_.rdf_nil;) {
		// The range test must come before listMark_ is indexed below.
		if (graph_.isLiteral(n) || n >= listMark_.size())
			fail(head, "broken rdf:List: " + describe(n) + " is not a list node");
		if (listMark_[n] == listWalk_)
			fail(n, "cyclic rdf:List: " + describe(n) + " is reached again");
		listMark_[n] = listWalk_;
		NodeId first = graph_.object(n, v_.rdf_first);
		NodeId rest = graph_.object(n, v_.rdf_rest);
		if (first == noNode || rest == noNode)
			fail(n, "broken rdf:List: " + describe(n) + " has no " + (first == noNode ? "rdf:first" : "rdf:rest"));
		members.push_back(first);
		n = rest;
	}
	return members;
}

// True where a blank node has to be decoded from its triples. In the other contexts leaf() settles
// a blank node at once, as an anonymous individual or as an error.
bool Mapper::needsShape(NodeId n, Ctx ctx) const {
	return graph_.isBlank(n) && (ctx == Ctx::Class || ctx == Ctx::DataRange || ctx == Ctx::ObjectProperty);
}

// Turns a node without operands into an expression; the context, not the node's declared types,
// picks the entity kind. So one IRI can become a class in one place and an individual in another.
ExprId Mapper::leaf(NodeId n, Ctx ctx) {
	const Node& node = graph_.node(n);
	if (ctx == Ctx::Literal) {
		if (node.kind != NodeKind::Literal)
			fail(n, describe(n) + " where a literal is expected");
		// One lookup serves both cases: a new key gets a placeholder 0 that is overwritten at
		// once, a known key returns the literal built earlier.
		auto [it, fresh] = memo_.try_emplace(memoKey(n, ctx), 0);
		if (fresh)
			it->second = ont_.literal(node.text, node.datatype, node.lang);
		return it->second;
	}
	if (node.kind == NodeKind::Literal)
		fail(n, "the literal \"" + std::string(node.text) + "\" where an entity or expression is expected");
	if (node.kind == NodeKind::Blank) {
		if (ctx != Ctx::Individual && ctx != Ctx::IriNode)
			fail(n, describe(n) + " where a named property is expected");
		// The prefix becomes part of the individual's name, so the same label under another prefix
		// names a different individual.
		return ont_.entity(ExprKind::AnonymousIndividual, blankPrefix_ + std::string(node.text));
	}
	switch (ctx) {
	case Ctx::Class: return ont_.entity(ExprKind::Class, node.text);
	case Ctx::DataRange: return ont_.entity(ExprKind::Datatype, node.text);
	case Ctx::ObjectProperty: return ont_.entity(ExprKind::ObjectProperty, node.text);
	case Ctx::DataProperty: return ont_.entity(ExprKind::DataProperty, node.text);
	case Ctx::Individual: return ont_.entity(ExprKind::NamedIndividual, node.text);
	case Ctx::IriNode: return ont_.entity(ExprKind::Iri, node.text);
	// Literals returned above; the case only completes the switch.
	case Ctx::Literal: break;
	}
	return 0;
}

// Post-order walk in which a frame is handled twice: first it is decoded and its undecoded
// operands are pushed, then, back on top with those operands in memo_, it is combined. For a union
// of a blank node and a named class, the first visit pushes only the blank node; the second takes
// its result from memo_ and the class from leaf().
ExprId Mapper::expr(NodeId root, Ctx rootCtx) {
	if (!needsShape(root, rootCtx))
		return leaf(root, rootCtx);
	if (auto it = memo_.find(memoKey(root, rootCtx)); it != memo_.end())
		return it->second;
	struct Frame {
		NodeId node;
		Ctx ctx;
		bool expanded = false;
		Shape shape;
	};
	std::vector<Frame> stack;
	stack.push_back(Frame{root, rootCtx, false, {}});
	while (!stack.empty()) {
		const uint64_t key = memoKey(stack.back().node, stack.back().ctx);
		// A node can be on the stack more than once, as when two operands of a union are the same
		// blank node. Neither is in memo_ when they are pushed, so the copy reached second is
		// dropped here.
		if (memo_.count(key)) {
			stack.pop_back();
			continue;
		}
		if (!stack.back().expanded) {
			if (stack.size() > maxNesting)
				fail(stack.back().node, "expressions nested deeper than " + std::to_string(maxNesting));
			Frame& frame = stack.back();
			frame.shape = decode(frame.node, frame.ctx);
			frame.expanded = true;
			// visiting_ holds the nodes expanded but not yet combined, which are the ancestors of
			// whatever is on top. The key goes in before the operands are checked, so a node that
			// lists itself directly is caught too. Pending siblings are not in it, so sharing a
			// node is no cycle.
			visiting_.insert(key);
			const std::vector<Operand> ops = frame.shape.ops;  // pushing moves the frame
			for (const Operand& op : ops) {
				if (!needsShape(op.node, op.ctx) || memo_.count(memoKey(op.node, op.ctx)))
					continue;
				if (visiting_.count(memoKey(op.node, op.ctx)))
					fail(op.node, "cyclic expression: " + describe(op.node) + " contains itself");
				stack.push_back(Frame{op.node, op.ctx, false, {}});
			}
			continue;
		}
		Frame& frame = stack.back();
		std::vector<ExprId> args;
		args.reserve(frame.shape.ops.size());
		// Operands are taken in the order of the shape, not the order they left the stack, in
		// which the last one pushed finishes first. The lookup with at() relies on each shaped
		// operand having been combined by now.
		for (const Operand& op : frame.shape.ops)
			args.push_back(needsShape(op.node, op.ctx) ? memo_.at(memoKey(op.node, op.ctx)) : leaf(op.node, op.ctx));
		memo_[key] = combine(frame.shape.kind, std::move(args), frame.shape.cardinality);
		visiting_.erase(key);
		stack.pop_back();
	}
	return memo_.at(memoKey(root, rootCtx));
}

std::vector<ExprId> Mapper::exprs(const std::vector<NodeId>& nodes, Ctx ctx) {
	std::vector<ExprId> out;
	out.reserve(nodes.size());
	for (NodeId n : nodes)
		out.push_back(expr(n, ctx));
	return out;
}

// Lists of one or no members (older documents have them): an intersection or
// union of one is that one; of none, the top or bottom it is the unit of.
ExprId Mapper::combine(ExprKind kind, std::vector<ExprId> args, uint32_t cardinality) {
	// Only intersections and unions collapse to their single member. An enumeration of one
	// individual or literal must stay an enumeration, since its argument is not itself a class or
	// data range.
	const bool boolean = kind == ExprKind::ObjectIntersectionOf || kind == ExprKind::ObjectUnionOf ||
	                     kind == ExprKind::DataIntersectionOf || kind == ExprKind::DataUnionOf;
	if (boolean && args.size() == 1)
		return args[0];
	// OWL 2 has no built-in empty datatype, so the empty data range is written as the complement
	// of rdfs:Literal, which holds every data value.
	auto noData = [&] {
		return ont_.node(ExprKind::DataComplementOf, {ont_.entity(ExprKind::Datatype, vocab::rdfsLiteral)});
	};
	if (args.empty()) {
		switch (kind) {
		case ExprKind::ObjectIntersectionOf: return ont_.entity(ExprKind::Class, vocab::thing);
		case ExprKind::ObjectUnionOf:
		case ExprKind::ObjectOneOf: return ont_.entity(ExprKind::Class, vocab::nothing);
		case ExprKind::DataIntersectionOf: return ont_.entity(ExprKind::Datatype, vocab::rdfsLiteral);
		case ExprKind::DataUnionOf:
		case ExprKind::DataOneOf: return noData();
		default: break;
		}
	}
	return ont_.node(kind, std::move(args), cardinality);
}

static void appendAll(Shape& shape, const std::vector<NodeId>& nodes, Ctx ctx) {
	for (NodeId n : nodes)
		shape.ops.push_back({n, ctx});
}

// Reads one level only: operands come back as nodes with the context to read them in, and expr()
// descends into them. An inverse of an inverse therefore yields two nested shapes, each handled by
// its own frame.
Shape Mapper::decode(NodeId n, Ctx ctx) {
	switch (ctx) {
	case Ctx::Class: return decodeClass(n);
	case Ctx::DataRange: return decodeDataRange(n);
	case Ctx::ObjectProperty: {
		NodeId inverted = graph_.object(n, v_.owl_inverseOf);
		if (inverted == noNode)
			fail(n, describe(n) + " is not an object property expression");
		return Shape{ExprKind::ObjectInverseOf, {{inverted, Ctx::ObjectProperty}}};
	}
	default:
		fail(n, describe(n) + " cannot be read here");
	}
}

// The first predicate found decides the shape. Property restrictions are tested first, so a node
// that has owl:onProperty is read as a restriction whatever else it carries.
Shape Mapper::decodeClass(NodeId n) {
	if (graph_.object(n, v_.owl_onProperty) != noNode || graph_.object(n, v_.owl_onProperties) != noNode)
		return decodeRestriction(n);
	Shape shape;
	if (NodeId l = graph_.object(n, v_.owl_intersectionOf); l != noNode) {
		shape.kind = ExprKind::ObjectIntersectionOf;
		appendAll(shape, list(l), Ctx::Class);
	} else if (NodeId l = graph_.object(n, v_.owl_unionOf); l != noNode) {
		shape.kind = ExprKind::ObjectUnionOf;
		appendAll(shape, list(l), Ctx::Class);
	} else if (NodeId c = graph_.object(n, v_.owl_complementOf); c != noNode) {
		shape.kind = ExprKind::ObjectComplementOf;
		shape.ops.push_back({c, Ctx::Class});
	} else if (NodeId l = graph_.object(n, v_.owl_oneOf); l != noNode) {
		shape.kind = ExprKind::ObjectOneOf;
		// Members are read as individuals, so a blank member becomes an anonymous individual and a
		// literal makes leaf() fail.
		appendAll(shape, list(l), Ctx::Individual);
	} else {
		fail(n, describe(n) + " is not a class expression");
	}
	return shape;
}

// Reads the lexical form alone and ignores the literal's datatype; AT is the node that error
// messages name. " +3 " gives 3.
uint32_t Mapper::cardinality(NodeId literal, NodeId at) {
	if (!graph_.isLiteral(literal))
		fail(at, "the cardinality of " + describe(at) + " is not a literal");
	std::string_view text = graph_.node(literal).text;
	while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
		text.remove_prefix(1);
	while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
		text.remove_suffix(1);
	// std::from_chars accepts no leading plus sign, so one is removed by hand.
	if (!text.empty() && text.front() == '+')
		text.remove_prefix(1);
	uint64_t value = 0;
	auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	// The end check rejects trailing text: "2.0" stops at the dot. A minus sign fails because the
	// target is unsigned, and a number too big for 64 bits sets the error code. 2147483647 is the
	// largest value accepted.
	if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0x7fffffffu)
		fail(at, "the cardinality \"" + std::string(graph_.node(literal).text) + "\" of " + describe(at) +
		             " is not a non-negative integer below 2^31");
	return uint32_t(value);
}

// Operands are laid out with the property or properties first and the filler, if there is one,
// last. restrictionIsData() settles the kind once, and the contexts of both property and filler
// follow from it.
Shape Mapper::decodeRestriction(NodeId r) {
	const bool data = restrictionIsData(r);
	const Ctx propertyCtx = data ? Ctx::DataProperty : Ctx::ObjectProperty;
	const Ctx fillerCtx = data ? Ctx::DataRange : Ctx::Class;
	Shape shape;
	// owl:onProperties makes restrictionIsData() answer true, so its list is always read as data
	// properties.
	if (NodeId l = graph_.object(r, v_.owl_onProperties); l != noNode)
		appendAll(shape, list(l), Ctx::DataProperty);
	else
		shape.ops.push_back({graph_.object(r, v_.owl_onProperty), propertyCtx});
	if (shape.ops.empty())
		fail(r, "the restriction " + describe(r) + " has no properties");

	// Finds the filler of a qualified cardinality; owl:onClass wins if both predicates are
	// present.
	auto qualifier = [&]() -> Operand {
		if (NodeId c = graph_.object(r, v_.owl_onClass); c != noNode)
			return {c, Ctx::Class};
		if (NodeId d = graph_.object(r, v_.owl_onDataRange); d != noNode)
			return {d, Ctx::DataRange};
		fail(r, "the qualified cardinality restriction " + describe(r) + " has no owl:onClass or owl:onDataRange");
	};
	struct Counted {
		NodeId predicate;
		ExprKind object, dataKind;
		bool qualified;
	};
	// Searched in this order, and the first predicate present supplies the number; the later ones
	// are then not looked at.
	const Counted counted[] = {
	    {v_.owl_minCardinality, ExprKind::ObjectMinCardinality, ExprKind::DataMinCardinality, false},
	    {v_.owl_maxCardinality, ExprKind::ObjectMaxCardinality, ExprKind::DataMaxCardinality, false},
	    {v_.owl_cardinality, ExprKind::ObjectExactCardinality, ExprKind::DataExactCardinality, false},
	    {v_.owl_minQualifiedCardinality, ExprKind::ObjectMinCardinality, ExprKind::DataMinCardinality, true},
	    {v_.owl_maxQualifiedCardinality, ExprKind::ObjectMaxCardinality, ExprKind::DataMaxCardinality, true},
	    {v_.owl_qualifiedCardinality, ExprKind::ObjectExactCardinality, ExprKind::DataExactCardinality, true},
	};

	if (NodeId f = graph_.object(r, v_.owl_someValuesFrom); f != noNode) {
		shape.kind = data ? ExprKind::DataSomeValuesFrom : ExprKind::ObjectSomeValuesFrom;
		shape.ops.push_back({f, fillerCtx});
	} else if (NodeId f = graph_.object(r, v_.owl_allValuesFrom); f != noNode) {
		shape.kind = data ? ExprKind::DataAllValuesFrom : ExprKind::ObjectAllValuesFrom;
		shape.ops.push_back({f, fillerCtx});
	} else if (NodeId v = graph_.object(r, v_.owl_hasValue); v != noNode) {
		shape.kind = data ? ExprKind::DataHasValue : ExprKind::ObjectHasValue;
		shape.ops.push_back({v, data ? Ctx::Literal : Ctx::Individual});
	} else if (graph_.object(r, v_.owl_hasSelf) != noNode || graph_.has(r, v_.rdf_type, v_.owl_SelfRestriction)) {
		shape.kind = ExprKind::ObjectHasSelf;
		// Self restrictions exist for object properties only, so this overrides the data context
		// that a property known only as a data property would have received above.
		shape.ops[0].ctx = Ctx::ObjectProperty;
	} else {
		bool found = false;
		for (const Counted& c : counted) {
			NodeId n = graph_.object(r, c.predicate);
			if (n == noNode)
				continue;
			shape.cardinality = cardinality(n, r);
			shape.kind = data ? c.dataKind : c.object;
			// older documents qualify the plain cardinalities with owl:onClass
			if (c.qualified || graph_.object(r, v_.owl_onClass) != noNode ||
			    graph_.object(r, v_.owl_onDataRange) != noNode) {
				Operand q = qualifier();
				// Reached only when the property is an IRI marked as object and not as data: in
				// other cases restrictionIsData() has already answered true for owl:onDataRange.
				// Kind and property context must change together, or a data cardinality would hold
				// an object property.
				if (!data && q.ctx == Ctx::DataRange) {  // an owl:onDataRange says the property is a data property
					shape.kind = c.dataKind;
					shape.ops[0].ctx = Ctx::DataProperty;
				}
				shape.ops.push_back(q);
			}
			found = true;
			break;
		}
		if (!found)
			fail(r, "the restriction " + describe(r) + " says nothing about its property");
	}
	// One property and its filler make two operands, so more than two means several properties.
	// Two properties with owl:someValuesFrom give three: both properties, then the range.
	if (shape.ops.size() > 2 && shape.kind != ExprKind::DataSomeValuesFrom && shape.kind != ExprKind::DataAllValuesFrom)
		fail(r, "owl:onProperties on " + describe(r) + " needs owl:someValuesFrom or owl:allValuesFrom");
	return shape;
}

// The same owl:intersectionOf, owl:unionOf, owl:complementOf and owl:oneOf as in decodeClass(),
// but read as data ranges and literals because the context asked for a range.
Shape Mapper::decodeDataRange(NodeId n) {
	Shape shape;
	if (NodeId l = graph_.object(n, v_.owl_intersectionOf); l != noNode) {
		shape.kind = ExprKind::DataIntersectionOf;
		appendAll(shape, list(l), Ctx::DataRange);
	} else if (NodeId l = graph_.object(n, v_.owl_unionOf); l != noNode) {
		shape.kind = ExprKind::DataUnionOf;
		appendAll(shape, list(l), Ctx::DataRange);
	} else if (NodeId d = graph_.object(n, v_.owl_datatypeComplementOf); d != noNode) {
		shape.kind = ExprKind::DataComplementOf;
		shape.ops.push_back({d, Ctx::DataRange});
	} else if (NodeId d = graph_.object(n, v_.owl_dataComplementOf); d != noNode) {
		shape.kind = ExprKind::DataComplementOf;
		shape.ops.push_back({d, Ctx::DataRange});
	} else if (NodeId d = graph_.object(n, v_.owl_complementOf); d != noNode) {
		shape.kind = ExprKind::DataComplementOf;
		shape.ops.push_back({d, Ctx::DataRange});
	} else if (NodeId l = graph_.object(n, v_.owl_oneOf); l != noNode) {
		shape.kind = ExprKind::DataOneOf;
		appendAll(shape, list(l), Ctx::Literal);
	} else if (NodeId base = graph_.object(n, v_.owl_onDatatype); base != noNode) {
		shape.kind = ExprKind::DatatypeRestriction;
		if (!graph_.isIri(base))
			fail(n, "owl:onDatatype of " + describe(n) + " is not a datatype IRI");
		// The base comes first, followed by facet and value in pairs. xsd:integer from 5 up to but
		// excluding 10 gives five operands: xsd:integer, xsd:minInclusive, "5", xsd:maxExclusive,
		// "10".
		shape.ops.push_back({base, Ctx::DataRange});
		NodeId facets = graph_.object(n, v_.owl_withRestrictions);
		if (facets == noNode)
			fail(n, "the datatype restriction " + describe(n) + " has no owl:withRestrictions");
		for (NodeId facet : list(facets)) {
			// each facet is a blank node with one (facet, value) triple
			const Triple* found = nullptr;
			for (uint32_t i : graph_.aboutSubject(facet)) {
				const Triple& t = graph_.triples()[i];
				// An rdf:type on the facet node is no facet, and a value must be a literal; the
				// first triple that passes is used.
				if (t.p != v_.rdf_type && graph_.isLiteral(t.o)) {
					found = &t;
					break;
				}
			}
			if (!found)
				fail(facet, "the facet " + describe(facet) + " has no value");
			shape.ops.push_back({found->p, Ctx::IriNode});
			shape.ops.push_back({found->o, Ctx::Literal});
		}
	} else if (graph_.object(n, v_.owl_onDataRange) != noNode) {
		return legacyRestriction(n);
	} else {
		fail(n, describe(n) + " is not a data range");
	}
	return shape;
}

// The older datatype restriction: owl:onDataRange names the restricted range
// and the facets are predicates in the owl: namespace. A restriction of a
// restriction constrains one datatype by both sets of facets.
Shape Mapper::legacyRestriction(NodeId n) {
	Shape shape;
	shape.kind = ExprKind::DatatypeRestriction;
	std::vector<Operand> facets;
	NodeId at = n;
	// A chain without a cycle meets each node at most once, so it ends within nodeCount() steps.
	// Running out of steps leaves shape.ops empty, which is how the cycle is recognised after the
	// loop.
	for (size_t depth = 0; depth <= graph_.nodeCount(); ++depth) {
		for (uint32_t i : graph_.aboutSubject(at)) {
			const Triple& t = graph_.triples()[i];
			// Predicates that are not older facet names, owl:onDataRange among them, give an empty
			// string and are skipped.
			std::string facet = legacyFacet(graph_.node(t.p).text);
			if (facet.empty())
				continue;
			facets.push_back({graph_.findIri(facet), Ctx::IriNode});  // interned before indexing
			facets.push_back({t.o, Ctx::Literal});
		}
		NodeId base = graph_.object(at, v_.owl_onDataRange);
		if (base == noNode)
			fail(n, describe(n) + " restricts no datatype");
		if (graph_.isIri(base)) {
			shape.ops.push_back({base, Ctx::DataRange});
			break;
		}
		// The walk goes from the outer restriction inwards, so outer facets are collected first. A
		// maximum of 10 set on a range that already has a minimum of 5 over xsd:integer ends as
		// xsd:integer, maximum, 10, minimum, 5.
		at = base;
	}
	if (shape.ops.empty())
		fail(n, "the datatype restriction " + describe(n) + " is cyclic");
	// The base is found last but must stand first, giving the same operand order as the
	// owl:onDatatype form in decodeDataRange().
	shape.ops.insert(shape.ops.end(), facets.begin(), facets.end());
	return shape;
}

}  // namespace owl::rdf
