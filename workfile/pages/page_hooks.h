// The page as the provider of the core's CurrentPageAccess and the data
// layer's DataPageAccess: every question the layers below ask of a page is
// answered by the current workfile page (a workbook answering for its
// active page).
#pragma once

void RegisterPageHooks();
