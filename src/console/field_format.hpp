#pragma once
// (to be written)
namespace console { class field_format {}; }
