// Data ranges, literals and data restrictions into the kernel's datatype
// registry. The registry has three value spaces today: integers ("Number"),
// strings ("String") and reals ("Real", single precision). The XSD integer
// types map to integers narrowed by their bounds; xsd:decimal, xsd:double,
// xsd:float, owl:rational and owl:real map to reals; xsd:string and
// rdf:PlainLiteral without a language tag to strings. Every other datatype,
// language-tagged literals and the facets other than the four bounds are
// unexpressible.
#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>

#include "DataTypeCenter.h"
#include "Kernel.h"
#include "MappingTranslator.h"

namespace owl {

namespace {

enum class ValueSpace { Integer, String, Real };

struct DatatypeInfo {
	ValueSpace space;
	std::optional<int64_t> min, max;  // bounds of an integer subtype
};

constexpr int64_t int64Min = INT64_MIN;
constexpr int64_t int64Max = INT64_MAX;

std::optional<DatatypeInfo> knownDatatype(std::string_view iri) {
	if (iri.substr(0, vocab::xsd.size()) == vocab::xsd) {
		std::string_view local = iri.substr(vocab::xsd.size());
		struct Entry {
			const char* name;
			DatatypeInfo info;
		};
		static const Entry table[] = {
		    {"integer", {ValueSpace::Integer, {}, {}}},
		    {"long", {ValueSpace::Integer, int64Min, int64Max}},
		    {"int", {ValueSpace::Integer, -2147483648LL, 2147483647LL}},
		    {"short", {ValueSpace::Integer, -32768, 32767}},
		    {"byte", {ValueSpace::Integer, -128, 127}},
		    {"nonNegativeInteger", {ValueSpace::Integer, 0, {}}},
		    {"positiveInteger", {ValueSpace::Integer, 1, {}}},
		    {"nonPositiveInteger", {ValueSpace::Integer, {}, 0}},
		    {"negativeInteger", {ValueSpace::Integer, {}, -1}},
		    {"unsignedLong", {ValueSpace::Integer, 0, {}}},
		    {"unsignedInt", {ValueSpace::Integer, 0, 4294967295LL}},
		    {"unsignedShort", {ValueSpace::Integer, 0, 65535}},
		    {"unsignedByte", {ValueSpace::Integer, 0, 255}},
		    {"decimal", {ValueSpace::Real, {}, {}}},
		    {"double", {ValueSpace::Real, {}, {}}},
		    {"float", {ValueSpace::Real, {}, {}}},
		    {"string", {ValueSpace::String, {}, {}}},
		};
		for (const Entry& entry : table)
			if (local == entry.name)
				return entry.info;
		return std::nullopt;
	}
	if (iri == vocab::plainLiteral)
		return DatatypeInfo{ValueSpace::String, {}, {}};
	if (iri.substr(0, vocab::owl.size()) == vocab::owl) {
		std::string_view local = iri.substr(vocab::owl.size());
		if (local == "real" || local == "rational")
			return DatatypeInfo{ValueSpace::Real, {}, {}};
	}
	return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
	while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
		text.remove_prefix(1);
	while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
		text.remove_suffix(1);
	return text;
}

size_t digitsAt(std::string_view text, size_t pos) {
	size_t start = pos;
	while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
		++pos;
	return pos - start;
}

// "[+-]?digits" made canonical ("+007" is "7", "-0" is "0"); nullopt when ill-formed
std::optional<std::string> canonicalInteger(std::string_view text) {
	text = trimmed(text);
	bool negative = false;
	if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
		negative = text[0] == '-';
		text.remove_prefix(1);
	}
	if (text.empty() || digitsAt(text, 0) != text.size())
		return std::nullopt;
	while (text.size() > 1 && text[0] == '0')
		text.remove_prefix(1);
	if (text == "0")
		negative = false;
	return (negative ? "-" : "") + std::string(text);
}

// a decimal, optionally with an exponent (doubles and floats), or INF/NaN
bool isRealLexical(std::string_view text, bool allowExponent) {
	text = trimmed(text);
	if (allowExponent && (text == "INF" || text == "-INF" || text == "+INF" || text == "NaN"))
		return true;
	size_t pos = 0;
	if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
		++pos;
	size_t whole = digitsAt(text, pos);
	pos += whole;
	size_t fraction = 0;
	if (pos < text.size() && text[pos] == '.') {
		fraction = digitsAt(text, pos + 1);
		pos += 1 + fraction;
	}
	if (whole + fraction == 0)
		return false;
	if (allowExponent && pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
		++pos;
		if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
			++pos;
		size_t exponent = digitsAt(text, pos);
		if (exponent == 0)
			return false;
		pos += exponent;
	}
	return pos == text.size();
}

std::string unsupportedDatatype(const std::string& iri) {
	return "datatype <" + iri + "> is not supported yet (integers, strings and reals only)";
}

}  // namespace

// ---------------------------------------------------------------- data ranges

Tree KernelMapping::Translator::namedDatatype(const std::string& iri) {
	if (iri == vocab::rdfsLiteral)
		return Tree(ReasoningKernel::Top());
	std::optional<DatatypeInfo> info = knownDatatype(iri);
	if (!info)
		throw Unexpressible{unsupportedDatatype(iri)};
	DataTypeCenter* center = kernel_.getDataTypeCenter();
	Tree type(info->space == ValueSpace::Integer ? center->getNumberType()
	          : info->space == ValueSpace::String ? center->getStringType()
	                                              : center->getRealType());
	if (!info->min && !info->max)
		return type;
	// an integer subtype: the integers between its bounds
	Tree result(center->getDataExpr(type.get()));
	if (info->min) {
		Tree bound(center->getDataValue(std::to_string(*info->min), type.get()));
		result.reset(center->applyFacet(result.release(), center->getMinInclusiveFacet(bound.get())));
	}
	if (info->max) {
		Tree bound(center->getDataValue(std::to_string(*info->max), type.get()));
		result.reset(center->applyFacet(result.release(), center->getMaxInclusiveFacet(bound.get())));
	}
	return result;
}

Tree KernelMapping::Translator::datatypeRestriction(const Expr& e) {
	const std::string& iri = iriOf(expr(e.args[0]));
	std::optional<DatatypeInfo> info = knownDatatype(iri);
	if (!info)
		throw Unexpressible{unsupportedDatatype(iri)};
	DataTypeCenter* center = kernel_.getDataTypeCenter();
	Tree result = namedDatatype(iri);
	if (result->element.getToken() == DATAEXPR && !(info->min || info->max))
		result.reset(center->getDataExpr(result.get()));  // a fresh expression of the plain type
	for (size_t i = 1; i + 1 < e.args.size(); i += 2) {
		const std::string& facet = iriOf(expr(e.args[i]));
		std::string_view local = std::string_view(facet).substr(
		    facet.compare(0, vocab::xsd.size(), vocab::xsd) == 0 ? vocab::xsd.size() : 0);
		Tree value = literal(e.args[i + 1]);
		const TDataInterval* interval = nullptr;
		if (local == "minInclusive")
			interval = center->getMinInclusiveFacet(value.get());
		else if (local == "minExclusive")
			interval = center->getMinExclusiveFacet(value.get());
		else if (local == "maxInclusive")
			interval = center->getMaxInclusiveFacet(value.get());
		else if (local == "maxExclusive")
			interval = center->getMaxExclusiveFacet(value.get());
		else
			throw Unexpressible{"facet <" + facet + "> is not supported yet"};
		result.reset(center->applyFacet(result.release(), interval));
	}
	return result;
}

Tree KernelMapping::Translator::dataRange(ExprId id) {
	const Expr& e = expr(id);
	switch (e.kind) {
	case ExprKind::Datatype:
		return namedDatatype(iriOf(e));
	case ExprKind::DataUnionOf:
	case ExprKind::DataOneOf:
		// the data reasoner refuses disjunctions when it meets them; say so here
		if (e.args.size() > 1)
			throw Unexpressible{"disjunctions in a data range are not supported yet"};
		if (e.kind == ExprKind::DataOneOf && e.args.size() == 1)
			return literal(e.args[0]);
		[[fallthrough]];
	case ExprKind::DataIntersectionOf: {
		const bool conj = e.kind == ExprKind::DataIntersectionOf;
		Tree result;
		for (ExprId arg : e.args) {
			Tree next = dataRange(arg);
			result.reset(result ? ReasoningKernel::SimpleExpression(conj ? AND : OR, result.release(), next.release())
			                    : next.release());
		}
		if (!result)
			throw Unexpressible{"an empty data range"};
		return result;
	}
	case ExprKind::DataComplementOf:
		return Tree(createSNFNot(dataRange(e.args[0]).release()));
	case ExprKind::DatatypeRestriction:
		return datatypeRestriction(e);
	default:
		throw Unexpressible{std::string(exprKindName(e.kind)) + " is not a data range"};
	}
}

// ---------------------------------------------------------------- literals

Tree KernelMapping::Translator::literal(ExprId id) {
	const Expr& e = expr(id);
	if (e.kind != ExprKind::Literal)
		throw Unexpressible{std::string(exprKindName(e.kind)) + " is not a literal"};
	const std::string& datatype = iriOf(e);
	std::string text = e.text;
	if (datatype == vocab::plainLiteral) {
		// "text@lang": the tag follows the last '@'
		size_t at = text.rfind('@');
		if (at == std::string::npos)
			throw IllTypedLiteral{};
		if (at + 1 != text.size())
			throw Unexpressible{"language-tagged literals are not supported yet"};
		text.resize(at);
	}
	if (!e.lang.empty() || datatype == vocab::langString)
		throw Unexpressible{"language-tagged literals are not supported yet"};
	std::optional<DatatypeInfo> info = knownDatatype(datatype);
	if (!info)
		throw Unexpressible{unsupportedDatatype(datatype)};
	DataTypeCenter* center = kernel_.getDataTypeCenter();
	switch (info->space) {
	case ValueSpace::Integer: {
		std::optional<std::string> canonical = canonicalInteger(text);
		if (!canonical)
			throw IllTypedLiteral{};
		// beyond 64 bits or outside the subtype's bounds is no value of the type
		bool negative = (*canonical)[0] == '-';
		if (canonical->size() > (negative ? 20u : 19u))
			throw Unexpressible{"integer literal beyond 64 bits"};
		Tree type(center->getNumberType());
		Tree value;
		try {
			value.reset(center->getDataValue(*canonical, type.get()));
		} catch (const EKerrow&) {
			throw Unexpressible{"integer literal beyond 64 bits"};
		}
		int64_t number = std::stoll(*canonical);
		if ((info->min && number < *info->min) || (info->max && number > *info->max))
			throw IllTypedLiteral{};
		return value;
	}
	case ValueSpace::Real: {
		const bool isDecimal = datatype == std::string(vocab::xsd) + "decimal";
		const bool exponent = !isDecimal && datatype.compare(0, vocab::owl.size(), vocab::owl) != 0;
		if (!isRealLexical(text, exponent))
			throw IllTypedLiteral{};
		Tree type(center->getRealType());
		return Tree(center->getDataValue(std::string(trimmed(text)), type.get()));
	}
	default: {
		Tree type(center->getStringType());
		return Tree(center->getDataValue(text, type.get()));
	}
	}
}

// ---------------------------------------------------------------- data restrictions

Tree KernelMapping::Translator::dataRestriction(const Expr& e) {
	if (Tree special = specialRestriction(e))
		return special;
	if (e.kind == ExprKind::DataHasValue) {
		Tree r = dataProperty(e.args[0]);
		Tree v = literal(e.args[1]);
		return Tree(ReasoningKernel::ComplexExpression(EXISTS, 0, r.release(), v.release()));
	}
	const bool quantifier = e.kind == ExprKind::DataSomeValuesFrom || e.kind == ExprKind::DataAllValuesFrom;
	if (quantifier && e.args.size() != 2)
		throw Unexpressible{"restrictions over several data properties are not supported yet"};
	Tree r = dataProperty(e.args[0]);
	Tree d = e.args.size() > 1 ? dataRange(e.args[1]) : Tree(ReasoningKernel::Top());
	switch (e.kind) {
	case ExprKind::DataSomeValuesFrom:
		return Tree(ReasoningKernel::ComplexExpression(EXISTS, 0, r.release(), d.release()));
	case ExprKind::DataAllValuesFrom:
		return Tree(ReasoningKernel::ComplexExpression(FORALL, 0, r.release(), d.release()));
	case ExprKind::DataMinCardinality:
		return Tree(ReasoningKernel::ComplexExpression(GE, e.cardinality, r.release(), d.release()));
	case ExprKind::DataMaxCardinality:
		return Tree(ReasoningKernel::ComplexExpression(LE, e.cardinality, r.release(), d.release()));
	default:
		return Tree(ReasoningKernel::Cardinality(e.cardinality, r.release(), d.release()));
	}
}

}  // namespace owl
