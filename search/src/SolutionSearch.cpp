/*
 * Runs the triple loops on kProgramProblem and hands each solution to report.
 */
#include "search/SolutionSearch.h"

#include "TripleSearch.h"

void SearchSolutions(const SolutionReport& report) {
  search_detail::SearchTriples<search_detail::kProgramProblem>(report);
}
