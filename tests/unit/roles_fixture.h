// A role registry whose roles are made on demand by name, with the told role
// axioms that the role tests build their hierarchies from.
#ifndef KERROW_TESTS_ROLES_FIXTURE_H
#define KERROW_TESTS_ROLES_FIXTURE_H

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "RoleMaster.h"
#include "dltree.h"

class Roles
{
public:
	RoleMaster rm;

	/// "R" is the role R, "-R" its inverse
	TRole* operator()(const std::string& name)
	{
		if (name[0] == '-')
			return rm.ensureRoleName(name.substr(1))->realInverse();
		return rm.ensureRoleName(name);
	}
	/// names are registered left to right
	void sub(const std::string& r, const std::string& s)
	{
		TRole* R = (*this)(r);
		TRole* S = (*this)(s);
		ASSERT_FALSE(rm.addRoleParent(R, S));
	}
	void chain(const std::vector<std::string>& members, const std::string& s)
	{
		DLTree* t = createRole((*this)(members[0]));
		for (std::size_t i = 1; i < members.size(); ++i)
			t = new DLTree(TLexeme(RCOMPOSITION), t, createRole((*this)(members[i])));
		TRole* S = (*this)(s);
		ASSERT_FALSE(rm.addRoleParent(t, S));
		deleteTree(t);
	}
	void disjoint(const std::string& r, const std::string& s)
	{
		TRole* R = (*this)(r);
		TRole* S = (*this)(s);
		rm.addDisjointRoles(R, S);
	}
	void transitive(const std::string& r) { (*this)(r)->setBothTransitive(); }
	void prepare() { rm.initAncDesc(); }
	std::vector<const TRole*> word(const std::vector<std::string>& w)
	{
		std::vector<const TRole*> out;
		for (const std::string& name : w)
			out.push_back((*this)(name));
		return out;
	}
};

#endif
