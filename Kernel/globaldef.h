// Definitions every part of the library shares: the error type that replaces
// process exits inside the library, and the internal-assertion macro.
//
// The library is loaded by Java virtual machines, so nothing in it may end the
// process. Failures that a C program would report with exit() or abort()
// become exceptions derived from EKerrow; only the command-line driver turns
// them into a message and an exit status.
#ifndef KERROW_GLOBALDEF_H
#define KERROW_GLOBALDEF_H

#include <exception>
#include <string>

/// base of every error the library raises on its own account
class EKerrow : public std::exception
{
protected:
	std::string message;

public:
	explicit EKerrow(std::string text) : message(std::move(text)) {}
	const char* what() const noexcept override { return message.c_str(); }
};

/// a broken internal invariant: a bug of ours, not bad input
class EKerrowAssert : public EKerrow
{
public:
	EKerrowAssert(const char* file, unsigned line, const char* cond)
		: EKerrow(std::string(file) + ":" + std::to_string(line) + ": failed assertion `" + cond + "'")
	{}
};

/// a tell after the knowledge base was prepared for reasoning: refused, so
/// that no later answer comes from a state older than the last tell
class EKerrowLateTell : public EKerrow
{
public:
	EKerrowLateTell()
		: EKerrow("Kerrow Kernel: no axiom can be told after reasoning started; "
				  "clear the knowledge base and tell all its axioms again")
	{}
};

/// guards an invariant; throws instead of stopping the program
#define kr_assert(cond) \
	do { if (!(cond)) throw EKerrowAssert(__FILE__, __LINE__, #cond); } while (0)

/// an unconditional failed invariant (unreachable branch)
#define kr_unreachable(what) throw EKerrowAssert(__FILE__, __LINE__, what)

/// the library's form of a fatal error: the caller decides how to report it
[[noreturn]] inline void error(const std::string& text) { throw EKerrow(text); }

#endif
