// Expression trees: the form in which every concept, role and data expression
// travels from callers to the TBox, and the normal-form builders that keep
// those trees down to AND, NOT, FORALL, LE, INV, self reference, constants and
// name leaves.
//
// Ownership: a builder that takes a tree pointer either puts it into its result
// or deletes it. Helpers that take a const tree only read it.
//
// Trees may be built by callers we do not control (a Java program can nest a
// negation a million times), so nothing here recurses on tree depth: copying,
// deletion, comparison, printing and the normal-form test all walk with an
// explicit stack.
#ifndef KERROW_DLTREE_H
#define KERROW_DLTREE_H

#include <iosfwd>
#include <vector>

class TNamedEntry;
class TRole;

/// tree constructors and scanner tokens; values are fixed because callers test
/// contiguous ranges (TOP..BOTTOM, TOP..UROLE, DATAEXPR..INAME, CNAME..INAME)
enum Token
{
	NO_KEYWORD = 50,
	END_OF_FILE = 52,
	LBRACKET = 53,
	RBRACKET = 54,
	AND = 55,
	OR = 56,
	NOT = 57,
	INV = 58,
	RCOMPOSITION = 59,
	TOP = 60,
	BOTTOM = 61,
	UROLE = 62,
	EXISTS = 63,
	FORALL = 64,
	GE = 65,
	LE = 66,
	ID = 67,
	NUM = 68,
	DATAEXPR = 69,
	CNAME = 70,
	RNAME = 71,
	INAME = 72,
	PCONCEPT = 73,
	PROLE = 74,
	PATTRIBUTE = 75,
	CONCEPT = 76,
	DATAROLE = 77,
	NUMBER = 78,
	STRING = 79,
	REAL = 80,
	FACET_GT = 81,
	FACET_LT = 82,
	FACET_GE = 83,
	FACET_LE = 84,
	FACET_BETWEEN = 85,
	FACET_INRANGE = 86,
	IMPLIES = 87,
	DISJOINT = 88,
	EQUAL_C = 89,
	INVERSE = 90,
	EQUAL_R = 91,
	IMPLIES_R = 92,
	DISJOINT_R = 93,
	FUNCTIONAL = 94,
	TRANSITIVE = 95,
	REFLEXIVE = 96,
	IRREFLEXIVE = 97,
	SYMMETRIC = 98,
	ANTISYMMETRIC = 99,
	RANGE = 100,
	DOMAIN = 101,
	DEFINDIVIDUAL = 102,
	INSTANCE = 103,
	RELATED = 104,
	ONEOF = 105,
	SAME = 106,
	DIFFERENT = 107,
	// commands of the Lisp syntax only: negative and data assertions
	RELATED_NOT = 108,
	VALUE = 109,
	VALUE_NOT = 110,
	HAS_KEY = 111,
	// data ranges of the datatype map in the Lisp syntax
	DATATYPE = 112,
	RESTRICT = 113,
};

/// true for the tokens whose payload is an entry pointer
inline bool isNameToken(Token t) { return t == DATAEXPR || t == CNAME || t == RNAME || t == INAME; }
/// true for the tokens whose payload is a number
inline bool isNumberToken(Token t) { return t == LE || t == GE || t == NUM; }

/// one token with its payload. The entry pointer is kept at full width: an
/// address squeezed into 32 bits would not survive on a 64-bit host.
class TLexeme
{
	Token token;
	TNamedEntry* pName = nullptr;	// CNAME, RNAME, INAME, DATAEXPR
	unsigned int data = 0;			// LE, GE (the cardinality), NUM

public:
	explicit TLexeme(Token tok, unsigned int number = 0) : token(tok), data(number) {}
	TLexeme(Token tok, TNamedEntry* entry) : token(tok), pName(entry) {}

	Token getToken() const { return token; }
	TNamedEntry* getNE() const { return pName; }
	unsigned int getData() const { return data; }

	/// the constant folds of the builders turn TOP into BOTTOM and back in place
	void setToken(Token tok) { token = tok; pName = nullptr; data = 0; }

	/// equal tokens with equal payload: the pointer for name tokens, the number
	/// for counted tokens; other tokens carry no payload
	bool operator==(const TLexeme& other) const
	{
		if (token != other.token)
			return false;
		if (isNameToken(token))
			return pName == other.pName;
		if (isNumberToken(token))
			return data == other.data;
		return true;
	}
	bool operator!=(const TLexeme& other) const { return !(*this == other); }
};

/// binary tree node owning its two children (never the entries of its leaves)
template<class T>
class TsTTree
{
public:
	T element;
	TsTTree* left;
	TsTTree* right;

	explicit TsTTree(const T& el, TsTTree* l = nullptr, TsTTree* r = nullptr)
		: element(el), left(l), right(r) {}
	TsTTree(const TsTTree&) = delete;
	TsTTree& operator=(const TsTTree&) = delete;

	/// deletes the whole sub-structure without recursing on its depth
	~TsTTree()
	{
		std::vector<TsTTree*> pending;
		detachChildren(pending);
		while (!pending.empty())
		{
			TsTTree* p = pending.back();
			pending.pop_back();
			p->detachChildren(pending);
			delete p;	// no children left: this destructor does not descend
		}
	}

	const T& Element() const { return element; }
	T& Element() { return element; }
	TsTTree* Left() const { return left; }
	TsTTree* Right() const { return right; }
	void SetLeft(TsTTree* l) { left = l; }
	void SetRight(TsTTree* r) { right = r; }

	/// deep copy; payload pointers are copied, not the entries
	TsTTree* clone() const
	{
		struct Job { const TsTTree* from; TsTTree** into; };
		TsTTree* root = nullptr;
		std::vector<Job> jobs{ { this, &root } };
		while (!jobs.empty())
		{
			Job job = jobs.back();
			jobs.pop_back();
			TsTTree* copy = new TsTTree(job.from->element);
			*job.into = copy;
			if (job.from->right)
				jobs.push_back({ job.from->right, &copy->right });
			if (job.from->left)
				jobs.push_back({ job.from->left, &copy->left });
		}
		return root;
	}

private:
	void detachChildren(std::vector<TsTTree*>& to)
	{
		if (left)
			to.push_back(left);
		if (right)
			to.push_back(right);
		left = right = nullptr;
	}
};

typedef TsTTree<TLexeme> DLTree;

// --- tree primitives ---

/// deletes t and all its descendants; null is allowed
inline void deleteTree(DLTree* t) { delete t; }
/// deep copy of t, or null for null
inline DLTree* clone(const DLTree* t) { return t ? t->clone() : nullptr; }
/// both null, or equal lexemes and pairwise equal subtrees
bool equalTrees(const DLTree* a, const DLTree* b);
/// printed name of a token; a token without one is a broken invariant (throws)
const char* TokenName(Token t);
/// prints the tree in the Lisp-like form; null prints nothing
std::ostream& operator<<(std::ostream& o, const DLTree* t);

// --- leaf constructors ---

inline DLTree* createTop() { return new DLTree(TLexeme(TOP)); }
inline DLTree* createBottom() { return new DLTree(TLexeme(BOTTOM)); }
/// a leaf of a name token pointing at entry
inline DLTree* createEntry(Token t, TNamedEntry* entry) { return new DLTree(TLexeme(t, entry)); }
/// an RNAME leaf for role r
DLTree* createRole(TRole* r);

// --- classification tests (null answers false, except for isSNF) ---

/// the token at the root of t (not null)
inline Token tokenOf(const DLTree* t) { return t->Element().getToken(); }
inline bool isConst(const DLTree* t) { return t && (t->element.getToken() == TOP || t->element.getToken() == BOTTOM); }
inline bool isName(const DLTree* t) { return t && (t->element.getToken() == CNAME || t->element.getToken() == INAME); }
inline bool isCN(const DLTree* t) { return isConst(t) || isName(t); }
inline bool isUniversalRole(const DLTree* t) { return t && t->element.getToken() == UROLE; }
/// true for null, and for trees built only of the normal-form constructors
bool isSNF(const DLTree* t);

// --- normal-form builders (consume their tree arguments) ---

DLTree* createSNFNot(DLTree* C);
DLTree* createSNFAnd(DLTree* C, DLTree* D);
DLTree* createSNFOr(DLTree* C, DLTree* D);
DLTree* createSNFForall(DLTree* R, DLTree* C);
DLTree* createSNFExists(DLTree* R, DLTree* C);
DLTree* createSNFLE(unsigned int n, DLTree* R, DLTree* C);
DLTree* createSNFGE(unsigned int n, DLTree* R, DLTree* C);
/// inverse of a role expression; null (argument left with the caller) when R
/// is neither a role name, an inverse nor the universal role
DLTree* createInverse(DLTree* R);

// --- role helpers ---

/// the role a role expression names (RNAME, or INV over one); null otherwise
TRole* resolveRole(const DLTree* t);
/// a new tree for the inverse of a role chain: the order reversed and every
/// role inverted; t is left untouched. A chain member that names no role is a
/// broken invariant (throws).
DLTree* inverseComposition(const DLTree* t);

#endif
