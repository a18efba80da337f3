// The key-matching library's side of the links' evaluation hook: links by
// date go to the conversion between pages, links by identifiers to the
// match merge of page_match.h.
#pragma once

// Registers LinkEvaluationAccess (workfile/links/link_evaluation_access.h).
void RegisterLinkEvaluation();
