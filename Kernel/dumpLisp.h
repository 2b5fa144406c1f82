// The Lisp-like dump format, close to the input syntax: what the reasoner
// sees of a knowledge base after preprocessing, readable by the parser.
#ifndef KERROW_DUMPLISP_H
#define KERROW_DUMPLISP_H

#include "dumpInterface.h"

class dumpLisp : public dumpInterface
{
public:
	explicit dumpLisp(std::ostream& o) : dumpInterface(o) {}

	void dumpTop() override { out << "*TOP*"; }
	void dumpBottom() override { out << "*BOTTOM*"; }
	void dumpNumber(unsigned n) override { out << n << " "; }
	void startOp(diOp op) override;
	void startOp(diOp op, unsigned n) override;
	void contOp(diOp op) override;
	void finishOp(diOp op) override;
	void startAx(diAx ax) override;
	void contAx(diAx) override { out << " "; }
	void finishAx(diAx) override { out << ")\n"; }
	void startList() override { out << "("; }
	void finishList() override { out << ")"; }
	/// the name between vertical bars
	void dumpName(const TNamedEntry* e) override;
	void dumpConcept(const TConcept* p) override;
	/// an inverse as (inv |R|)
	void dumpRole(const TRole* p) override;
};

#endif
