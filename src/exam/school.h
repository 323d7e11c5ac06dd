#pragma once

// The school's contact data, shown on the welcome panel, in the guide and on
// the advertisement bitmap.
namespace tentor::school {

inline constexpr char Name[] = "Derezizidaredadavavu OMVA";
inline constexpr char PhoneFax[] = "0591-624 880";
inline constexpr char Email[] = "tentor@omva-opleidingen.nl";

} // namespace tentor::school
