#pragma once
// (to be written)
namespace console { class screen {}; }
