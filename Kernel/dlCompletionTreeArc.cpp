/*
 * Role clearing and dependency growth on arcs, each handing back a restorer with the old value, or
 * null if nothing changed.
 */
#include "dlCompletionTreeArc.h"

#include "tRole.h"

void DlCompletionTreeArc::TCTEdgeRestorer::restore()
{
	arc->role = role;
	arc->reverse->role = role->inverse();
}

bool DlCompletionTreeArc::isNeighbour(const TRole* R) const
{
	return role != nullptr && *R >= *role;
}

TRestorer* DlCompletionTreeArc::addDep(const depSet_bdd& d)
{
	if (d.empty())
		return nullptr;
	TRestorer* undo = new TCTEdgeDepRestorer(this, dep);
	dep.add(d);
	return undo;
}

TRestorer* DlCompletionTreeArc::save()
{
	if (role == nullptr)
		return nullptr;
	TRestorer* undo = new TCTEdgeRestorer(this, role);
	// One saved role is enough for both arcs, since restore() derives the reverse's with
	// inverse().
	role = nullptr;
	reverse->role = nullptr;
	return undo;
}

void DlCompletionTreeArc::Print(std::ostream& o) const
{
	o << "<";
	if (role != nullptr)
		o << role->getName();
	else
		o << "-";
	dep.Print(o);
	o << ">";
}
