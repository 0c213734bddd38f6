/*
 * Appends formatted lines to a list whose storage the caller owns, and hands each line back by
 * pointer so that its help, icon, action or kind can be set afterwards.
 */
#include "info/infolines.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/strings.h"

namespace infolines_file {
namespace {

infoline overflow;  // where lines go that the list has no room for

infoline *vaddline(infolines &l, bool tidy, const char *fmt, va_list ap) {
  // A full list still yields a writable line, so callers need no null check; the next line that
  // finds no room overwrites it.
  infoline *p = l.n < l.max ? &l.line[l.n++] : &overflow;
  memset(p, 0, sizeof *p);
  p->sprite = -1;
  p->r = p->g = p->b = -1;
  vsnprintf(p->text, sizeof p->text, fmt, ap);
  if (tidy) tidytext(p->text, 0);
  return p;
}

}  // namespace
}  // namespace infolines_file


infoline *addline(infolines &l, const char *fmt, ...) {
  using namespace infolines_file;
  va_list ap;
  va_start(ap, fmt);
  infoline *p = vaddline(l, false, fmt, ap);
  va_end(ap);
  return p;
}

infoline *addlinex(infolines &l, const char *fmt, ...) {
  using namespace infolines_file;
  va_list ap;
  va_start(ap, fmt);
  infoline *p = vaddline(l, true, fmt, ap);
  va_end(ap);
  return p;
}

void sethelp(infoline *l, const char *help) {
  using namespace infolines_file;
  if (help) mystrcpy(l->help, help, INFOHELPLEN);
}

void addspace(infolines &l, int32_t tenths) {
  infoline *p = addline(l, "%s", "");
  p->kind = IL_SPACE;
  p->value = tenths;
}
