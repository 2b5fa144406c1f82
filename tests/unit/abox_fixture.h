// Knowledge bases with individuals, told through the Lisp parser to a
// kernel, and the collectors that turn taxonomy walks into name sets.
#ifndef KERROW_TESTS_ABOX_FIXTURE_H
#define KERROW_TESTS_ABOX_FIXTURE_H

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Kernel.h"
#include "configure.h"
#include "ifOptions.h"
#include "parser.h"
#include "tIndividual.h"

namespace abox {

using Names = std::set<std::string>;
using TreePtr = std::unique_ptr<DLTree>;

/// collects the names of the individuals (or of the classes) of every vertex
/// a walk reports
template <bool wantIndividuals>
struct EntryCollector
{
	Names names;

	bool apply(const TaxonomyVertex& v)
	{
		bool reported = false;
		auto take = [&](const ClassifiableEntry* e) {
			const bool isIndividual = dynamic_cast<const TIndividual*>(e) != nullptr;
			if (!e->isSystem() && isIndividual == wantIndividuals)
			{
				names.insert(e->getName());
				reported = true;
			}
		};
		take(v.getPrimer());
		for (const ClassifiableEntry* e : v.getSynonyms())
			take(e);
		return reported;
	}
};
using IndividualNames = EntryCollector<true>;
using ClassNames = EntryCollector<false>;

using Settings = std::vector<std::pair<std::string, std::string>>;

/// the tableau options on (the defaults) and all off
inline const Settings tableauSettings[] = {
	{},
	{ { "useBackjumping", "false" }, { "useSemanticBranching", "false" }, { "useLazyBlocking", "false" } },
};

inline std::string describe(const Settings& settings)
{
	std::string text;
	for (const auto& [name, value] : settings)
		text += " " + name + "=" + value;
	return text.empty() ? " (defaults)" : text;
}

inline std::unique_ptr<ReasoningKernel> load(const std::string& text, const Settings& settings = {})
{
	auto kernel = std::make_unique<ReasoningKernel>();
	if (!settings.empty())
	{
		// the way the driver sets options: a "Tuning" section, read before
		// the knowledge base is made
		std::string conf = "[Tuning]\n";
		for (const auto& [name, value] : settings)
			conf += name + " = " + value + "\n";
		std::istringstream in(conf);
		Configuration c;
		c.Load(in);
		EXPECT_FALSE(kernel->getOptions()->initByConfigure(c, "Tuning")) << conf;
	}
	EXPECT_FALSE(kernel->newKB());
	std::istringstream in(text);
	DLLispParser parser(&in, kernel.get());
	parser.Parse();
	return kernel;
}

inline std::string fixture(const std::string& file)
{
	std::ifstream in(std::string(KERROW_SOURCE_DIR) + "/tests/kb/" + file);
	EXPECT_TRUE(in.good()) << file;
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

/// runs the consistency check; false when the kernel found the KB inconsistent
inline bool consistent(ReasoningKernel& kernel)
{
	try
	{
		kernel.preprocessKB();
	}
	catch (const InconsistentKB&)
	{
		EXPECT_FALSE(kernel.isKBConsistent());
		return false;
	}
	return kernel.isKBConsistent();
}

/// a knowledge base and whether it is consistent, worked out by hand
struct ConsistencyCase
{
	const char* what;
	const char* kb;
	bool consistent;
};

/// every case under every tableau setting
template <class Cases>
void expectConsistencyUnderEverySetting(const Cases& cases)
{
	for (const Settings& settings : tableauSettings)
		for (const ConsistencyCase& c : cases)
		{
			auto kernel = load(c.kb, settings);
			EXPECT_EQ(consistent(*kernel), c.consistent) << c.what << describe(settings);
		}
}

inline TreePtr cname(ReasoningKernel& k, const std::string& n) { return TreePtr(k.ensureConceptName(n)); }
inline TreePtr iname(ReasoningKernel& k, const std::string& n) { return TreePtr(k.ensureSingletonName(n)); }

inline Names typesOf(ReasoningKernel& k, const std::string& ind)
{
	ClassNames actor;
	TreePtr i = iname(k, ind);
	EXPECT_FALSE(k.getTypes(i.get(), actor)) << ind;
	return actor.names;
}

inline Names directTypesOf(ReasoningKernel& k, const std::string& ind)
{
	ClassNames actor;
	TreePtr i = iname(k, ind);
	EXPECT_FALSE(k.getDirectTypes(i.get(), actor)) << ind;
	return actor.names;
}

inline Names instancesOf(ReasoningKernel& k, const std::string& cls)
{
	IndividualNames actor;
	TreePtr c = cname(k, cls);
	EXPECT_FALSE(k.getInstances(c.get(), actor)) << cls;
	return actor.names;
}

inline Names sameAs(ReasoningKernel& k, const std::string& ind)
{
	IndividualNames actor;
	TreePtr i = iname(k, ind);
	EXPECT_FALSE(k.getSameAs(i.get(), actor)) << ind;
	return actor.names;
}

/// whether the named class C is subsumed by the named class D
inline bool subsumed(ReasoningKernel& k, const std::string& C, const std::string& D)
{
	bool result = false;
	TreePtr c = cname(k, C), d = cname(k, D);
	EXPECT_FALSE(k.isSubsumedBy(c.get(), d.get(), result)) << C << " [= " << D;
	return result;
}

/// whether the concept Q that the knowledge base defines is satisfiable
inline bool satisfiable(ReasoningKernel& kernel)
{
	TreePtr q = cname(kernel, "Q");
	bool result = false;
	EXPECT_FALSE(kernel.isSatisfiable(q.get(), result));
	return result;
}

} // namespace abox

#endif
