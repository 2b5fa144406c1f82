// The DIG-like XML dump format, used for fragments of the knowledge base
// (the unabsorbed general axioms, the absorbed primitive definitions).
#ifndef KERROW_DUMPDIG_H
#define KERROW_DUMPDIG_H

#include "dumpInterface.h"

class dumpDIG : public dumpInterface
{
public:
	explicit dumpDIG(std::ostream& o) : dumpInterface(o) {}

	void dumpTop() override { out << "<top/>"; }
	void dumpBottom() override { out << "<bottom/>"; }
	/// ` num="n"`
	void dumpNumber(unsigned n) override;
	void startOp(diOp op) override;
	void startOp(diOp op, unsigned n) override;
	void finishOp(diOp op) override;
	/// an axiom is one element around its arguments
	void startAx(diAx ax) override;
	void finishAx(diAx ax) override;
	/// ` name="n"`
	void dumpName(const TNamedEntry* e) override;
	void dumpConcept(const TConcept* p) override;
	/// attribute (data role), ratom (role) or feature (functional role); an
	/// inverse is an inverse element around its role
	void dumpRole(const TRole* p) override;

private:
	/// `<name` on a new line, one level deeper; the caller closes the tag
	void openElement(const char* name);
	/// `</name>` on a new line, one level up
	void closeElement(const char* name);
};

#endif
