// One GDI object handle, deleted with its holder.
#include "graphics/gdi/WinGdiObject.h"

namespace Qel {

WinGdiObject::~WinGdiObject() {
  Delete();
}

void WinGdiObject::Attach(plat::gdi::HGDIOBJ handle) {
  // Re-attaching the held handle must not delete it, or m_handle would name a destroyed object.
  if (handle == m_handle) return;
  Delete();
  m_handle = handle;
}

plat::gdi::HGDIOBJ WinGdiObject::Detach() {
  plat::gdi::HGDIOBJ handle = m_handle;
  m_handle = nullptr;
  return handle;
}

bool WinGdiObject::Delete() {
  // False with no handle, unlike WinDC::Delete, which returns true then.
  if (!m_handle) return false;
  const bool deleted = plat::gdi::DeleteObject(m_handle) != plat::gdi::FALSE;
  m_handle = nullptr;
  return deleted;
}

}  // namespace Qel
