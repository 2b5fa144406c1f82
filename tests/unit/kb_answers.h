// Tables of small Lisp knowledge bases with a hand-worked answer each: the
// knowledge base is inconsistent, or the concept Q it defines is satisfiable
// or not.
#ifndef KERROW_TESTS_KB_ANSWERS_H
#define KERROW_TESTS_KB_ANSWERS_H

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "Kernel.h"
#include "parser.h"

enum class Answer { Inconsistent, Satisfiable, Unsatisfiable };

struct AnswerCase
{
	const char* kb;
	Answer expected;	// of the concept named Q where the knowledge base is consistent
};

inline std::unique_ptr<ReasoningKernel> loadLisp(const std::string& text)
{
	auto kernel = std::make_unique<ReasoningKernel>();
	EXPECT_FALSE(kernel->newKB());
	std::istringstream in(text);
	DLLispParser parser(&in, kernel.get());
	parser.Parse();
	return kernel;
}

/// NAME: at least PIGEONS ROLE-fillers, each in one of HOLES holes H0...,
/// with at most one filler per hole; unsatisfiable when PIGEONS > HOLES, and
/// the tableau takes minutes to find that out from ten holes on
inline std::string pigeons(const std::string& name, const std::string& role, int pigeons, int holes)
{
	std::string text = "(defconcept " + name + " (and (at-least " + std::to_string(pigeons) + " " + role
		+ ") (all " + role + " (or";
	for (int i = 0; i < holes; ++i)
		text += " H" + std::to_string(i);
	text += "))";
	for (int i = 0; i < holes; ++i)
		text += " (at-most 1 " + role + " H" + std::to_string(i) + ")";
	return text + "))\n";
}

/// the kernel's answer whether the concept NAME is satisfiable
inline bool satisfiable(ReasoningKernel& kernel, const char* name)
{
	TreePtr c(kernel.ensureConceptName(name));
	bool result = false;
	EXPECT_FALSE(kernel.isSatisfiable(c.get(), result)) << name;
	return result;
}

inline const char* answerName(Answer a)
{
	switch (a)
	{
	case Answer::Inconsistent: return "inconsistent";
	case Answer::Satisfiable: return "satisfiable";
	case Answer::Unsatisfiable: return "unsatisfiable";
	}
	return "?";
}

/// the kernel's answer for C: Q where the knowledge base defines it, else TOP
inline Answer answerOf(const AnswerCase& c)
{
	auto kernel = loadLisp(c.kb);
	const bool hasQ = std::string(c.kb).find(" Q ") != std::string::npos;
	TreePtr query(hasQ ? kernel->ensureConceptName("Q") : ReasoningKernel::Top());
	bool satisfiable = false;
	try
	{
		if (kernel->isSatisfiable(query.get(), satisfiable))
			ADD_FAILURE() << "the kernel refused the question for " << c.kb;
	}
	catch (const InconsistentKB&)
	{
		return Answer::Inconsistent;
	}
	return satisfiable ? Answer::Satisfiable : Answer::Unsatisfiable;
}

inline void expectAnswers(std::initializer_list<AnswerCase> cases)
{
	for (const AnswerCase& c : cases)
		EXPECT_STREQ(answerName(answerOf(c)), answerName(c.expected)) << c.kb;
}

#endif
