// Small knowledge bases told straight to a TBox, with the TBox's protected
// steps opened up so that tests can run preprocessing piece by piece.
#ifndef KERROW_TESTS_TBOX_FIXTURE_H
#define KERROW_TESTS_TBOX_FIXTURE_H

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "configure.h"
#include "dlTBox.h"
#include "dltree.h"
#include "ifOptions.h"
#include "kernelOptions.h"
#include "tConcept.h"
#include "tIndividual.h"
#include "tRole.h"

/// the TBox with the preprocessing steps reachable from tests
class TestTBox : public TBox
{
public:
	using TBox::TBox;
	using TBox::ConvertAxioms;
	using TBox::replaceAllSynonyms;
	using TBox::transformToldCycles;
	using TBox::highlyShared;
	using TBox::aboxFeatures;
	using TBox::gciFeatures;
	using TBox::kbFeatures;

	void setGCIIndex(DagIndex p) { gciIndex = p; }
};

using OptionList = std::initializer_list<std::pair<const char*, const char*>>;

/// sets option values the way the driver does: through a "Tuning" section
inline void setOptions(ifOptionSet& options, OptionList values)
{
	if (values.size() == 0)
		return;
	std::string text = "[Tuning]\n";
	for (const auto& [name, value] : values)
		text += std::string(name) + " = " + value + "\n";
	std::istringstream in(text);
	Configuration conf;
	conf.Load(in);
	if (options.initByConfigure(conf, "Tuning"))
		throw EKerrow("test fixture: bad option text " + text);
}

/// prints a tree the way the TBox reports print it
inline std::string str(const DLTree* t)
{
	std::ostringstream o;
	o << t;
	return o.str();
}

struct TBoxFixture
{
	ifOptionSet options;
	std::unique_ptr<TestTBox> tbox;

	explicit TBoxFixture(OptionList values = {})
	{
		registerKernelOptions(options);
		setOptions(options, values);
		tbox = std::make_unique<TestTBox>(&options);
	}

	/// registers concept names in this order (arguments of one call are
	/// evaluated in no fixed order, so tests that care declare first)
	void declare(std::initializer_list<const char*> names)
	{
		for (const char* n : names)
			cpt(n);
	}

	TConcept* cpt(const std::string& name) { return tbox->getConcepts().get(name); }
	TIndividual* individual(const std::string& name) { return tbox->getIndividuals().get(name); }
	TRole* role(const std::string& name) { return tbox->getRM()->ensureRoleName(name); }
	TRole* dataRole(const std::string& name) { return tbox->getRM()->ensureRoleName(name, true); }

	// leaves and builders (normal form, trees owned by the caller)
	DLTree* C(const std::string& name) { return createEntry(CNAME, cpt(name)); }
	DLTree* I(const std::string& name) { return createEntry(INAME, individual(name)); }
	DLTree* R(const std::string& name) { return createRole(role(name)); }
	static DLTree* Not(DLTree* c) { return createSNFNot(c); }
	static DLTree* And(DLTree* a, DLTree* b) { return createSNFAnd(a, b); }
	static DLTree* Or(DLTree* a, DLTree* b) { return createSNFOr(a, b); }
	static DLTree* Some(DLTree* r, DLTree* c) { return createSNFExists(r, c); }
	static DLTree* All(DLTree* r, DLTree* c) { return createSNFForall(r, c); }
	static DLTree* AtLeast(unsigned n, DLTree* r, DLTree* c) { return createSNFGE(n, r, c); }
	static DLTree* Inv(DLTree* r) { return createInverse(r); }

	/// the printed description of a concept
	std::string desc(const std::string& name) { return str(cpt(name)->description); }
};

#endif
