-- Pacotes GRF da planta de demonstração: o logotipo e o carimbo da inspeção,
-- usados pelo layout das caixas da desossa; um pacote de datas festivas que
-- nenhum layout usa.
INSERT INTO kapro_pcp.pacote_grf (id_pacote_grf, descricao) VALUES
    (1, 'Logotipo da empresa'), (2, 'Carimbo SIF'), (3, 'Datas festivas');

-- Gráficos pequenos de 2 x 16 pontos (~DG: nome, bytes, bytes por linha, dados em hexadecimal).
INSERT INTO kapro_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo) VALUES
    (11, 1, 'LOGO.GRF', '~DGR:LOGO.GRF,00032,002,FFFF80018001800180018001800180018001800180018001800180018001FFFF'),
    (21, 2, 'SIF.GRF',  '~DGR:SIF.GRF,00032,002,000003C00C3010082004200420042004200420042004200410080C3003C00000'),
    (22, 2, 'SIFB.GRF', '~DGR:SIFB.GRF,00032,002,FFFFFC3FF3CFEFF7DFFBDFFBDFFBDFFBDFFBDFFBDFFBDFFBEFF7F3CFFC3FFFFF'),
    (31, 3, 'NATAL.GRF', '~DGR:NATAL.GRF,00032,002,0180018003C003C00FF00FF01FF81FF83FFC3FFC7FFE7FFE018001800180FFFF');

INSERT INTO kapro_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES (10, 1), (10, 2), (11, 1);
