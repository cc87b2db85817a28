# Pictures of the web whose names Windows-1252 cannot hold, and one it can.
printf 'GIF-sun' > 'web/images/日本.gif'
printf 'GIF-omega' > 'web/images/Ωmega.gif'
printf 'GIF-cafe' > 'web/images/café.gif'
